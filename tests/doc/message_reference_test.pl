#!/usr/bin/perl
# The message reference (doc/messages.md) holds every message the program
# writes: each text of the code that is a whole sentence (an error's text,
# "Unexpected game.") or the literal start of an error's text, each
# "Error : " line of the end-to-end cases' screens, and each message that
# their corrected files hold (the field messages and "Misplaced / " ahead
# of a copied line, the lines of their own, the missing-games list's
# heading). A message is looked for among the rows of its kind only: the
# screen's and standard error's, or the corrected file's ("line", "own
# line", "list").
#   message_reference_test.pl SOURCE-DIR E2E-CASES-DIR MESSAGES-MD
# Fails naming each message the table lacks and where it was seen.
use strict;
use warnings;
use File::Find;

my ($source_dir, $cases_dir, $reference) = @ARGV;
die "usage: $0 SOURCE-DIR E2E-CASES-DIR MESSAGES-MD\n" unless defined $reference;

sub slurp {
  my ($path) = @_;
  open(my $in, '<:raw', $path) or die "$path: $!\n";
  local $/;
  my $text = <$in>;
  close($in);
  return $text;
}

# The catalogue phase's progress text, no message.
my %not_messages = map { $_ => 1 } ('Done.');

# The table's first column: each message as a pattern, "<...>" standing for
# any text, by its kind: "screen" (errors, standard error too), "line"
# (ahead of a copied line; the row of the tag itself aside), "own" (a line
# of its own, the missing-games list's heading too). For the screen's, also
# the literal text before the first "<...>".
my (%patterns, @prefixes, $rows);
for my $line (split /\n/, slurp($reference)) {
  next unless $line =~ /^\| `((?:[^`]|``)+)` \| ([a-z ]+) \|/;
  my ($message, $where) = ($1, $2);
  my $kind = $where eq 'line' ? 'line' : $where =~ /^(own line|list)$/ ? 'own' : 'screen';
  next if $kind eq 'line' && $message =~ /^<TAG>/;
  ++$rows;
  my $pattern = join('.*?', map { quotemeta } split(/<[^>]+>/, $message, -1));
  push @{$patterns{$kind}}, qr/^$pattern$/s;
  push @prefixes, ($message =~ /^([^<]*)/)[0] if $kind eq 'screen';
}
die "$reference: no table of messages found\n" unless $rows;

my @missing;
sub expect_message {
  my ($message, $kind, $where) = @_;
  return if grep { $message =~ $_ } @{$patterns{$kind}};
  push @missing, "\"$message\" ($where)";
}

# The code's sentences, and the literal first pieces of the errors that it
# puts together ("Bad section - " + name), comments left out.
# The reports' own texts (src/report: the rules' descriptions of a SARIF
# log) are no messages of the corrected file or the screen.
find({ no_chdir => 1, wanted => sub {
  return unless /\.(cc|h)$/ && !m{/report/};
  (my $text = slurp($_)) =~ s{//[^\n]*}{}g;
  while ($text =~ /"((?:[^"\\]|\\.)*)"(\s*\+)?/g) {
    my ($literal, $joined) = ($1, defined $2);
    $literal =~ s/\\(.)/$1/g;
    if ($literal =~ /^[A-Z0-9][^"]*\.$/ && !$joined) {
      expect_message($literal, 'screen', $File::Find::name) unless $not_messages{$literal};
    }
  }
  while ($text =~ /(?:FatalError|[a-z_]*fault)\(\s*"((?:[^"\\]|\\.)*)"\s*\+/g) {
    my $literal = $1;
    $literal =~ s/\\(.)/$1/g;
    next if grep { $_ ne '' && (index($_, $literal) == 0 || index($literal, $_) == 0) } @prefixes;
    push @missing, "\"$literal...\" ($File::Find::name)";
  }
}}, $source_dir);

# The end-to-end cases: the screen's fatal errors, and the corrected files.
my $field_message = qr/.*? : (?:Long name \(\+\d+\)|[A-Z][a-z]+(?: [a-z]+)*) \/ /;
for my $case (sort glob("$cases_dir/*")) {
  my $name = ($case =~ m{([^/]+)$})[0];
  my $stdout = "$case/expected/stdout";
  if (-f $stdout) {
    for (split /\n/, slurp($stdout)) {
      expect_message($1, 'screen', "$name, screen") if /^Error : (.*)$/;
    }
  }
  my @inputs = -d "$case/work" ? glob("$case/work/*") : ();
  my %input_lines;
  for my $input (@inputs) {
    next unless -f $input;
    $input_lines{$_} = 1 for grep { $_ ne '' } split /\r?\n|\r/, slurp($input);
  }
  # The corrected file is the new file with an 8.3 name in upper case, as
  # FixName is stored (a stand-in MAME's own notes are none).
  for my $fixed (glob("$case/expected/work/*")) {
    my $base = ($fixed =~ m{([^/]+)$})[0];
    next unless -f $fixed && $base =~ /^[A-Z0-9_-]{1,8}\.[A-Z0-9_-]{1,3}$/;
    next if grep { $_ eq "$case/work/$base" } @inputs;
    my $in_list = 0;
    for my $line (split /\r?\n/, slurp($fixed)) {
      next if $line eq '' || $in_list;
      if ($line eq '; Missing games : ') {
        expect_message($line, 'own', "$name, corrected file");
        $in_list = 1;
        next;
      }
      # A copied line: what stands before it is messages, then the tag.
      my ($copied) = grep { length($_) <= length($line) && substr($line, -length($_)) eq $_ }
        sort { length($b) <=> length($a) } keys %input_lines;
      if (defined $copied && $copied ne $line) {
        my $before = substr($line, 0, length($line) - length($copied));
        expect_message($1, 'line', "$name, corrected file")
          while $before =~ s/^(Misplaced \/ |$field_message)//;
        push @missing, "\"$before\" ($name, corrected file: not a tag)" if $before =~ / ./;
      } elsif (!defined $copied) {
        expect_message($line, 'own', "$name, corrected file");
      }
    }
  }
}

if (@missing) {
  print "FAILED: $reference lacks these messages:\n";
  my %seen;
  print "  $_\n" for grep { !$seen{$_}++ } @missing;
  exit 1;
}
print "message reference: every message found is in the table ($rows rows)\n";
