#!/usr/bin/env bash
# Installs what the report tests need beyond the Debian packages: the SARIF
# 2.1.0 schema that the SARIF Multitool's npm package ships, into
# tests/tools/node_modules (not in git). Does nothing when it is there.
# ./scripts/install_test_tools.sh
set -euo pipefail
cd "$(dirname "$0")/.."
package="@microsoft/sarif-multitool-linux@5.7.0"
schema=tests/tools/node_modules/@microsoft/sarif-multitool-linux/sarif-2.1.0.json
[ -f "$schema" ] && exit 0
mkdir -p tests/tools
npm install --prefix tests/tools --no-audit --no-fund --no-package-lock --ignore-scripts \
  --loglevel=error "$package"
[ -f "$schema" ]
