#!/usr/bin/perl
# Counts the words of the files named on the command line.
use strict;
use warnings;

my %seen;
my @stop = qw(a an the of);
while (my $line = <>) {
    for my $word (split ' ', lc $line) {
        next if grep { $_ eq $word } @stop;
        $seen{$word}++;
    }
}
print q{Words seen: }, scalar(keys %seen), "\n";
print <<"END";
Most common: @{[ (sort { $seen{$b} <=> $seen{$a} } keys %seen)[0] // 'none' ]}
END

=pod

=head1 NAME

tally.pl - counts words (this POD is a comment)

=cut
