# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# The chart of results.dat: each operation's time as a ratio to its floor,
# per MPI implementation and run, with the target as a mark.
set terminal svg size 960,480 dynamic font "sans,11"
set output ARG2
set title "Time as a ratio to the floor (lower is better)"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.8 border -1
set boxwidth 0.9
set yrange [0:*]
set offsets 0, 0, 0.4, 0
set grid ytics
set xtics rotate by -30 scale 0
set key outside right top
set datafile columnheaders
plot for [i=3:*] ARG1 using i:xtic(1) title columnheader(i), \
     "" using ($0):2 with points pt 9 ps 1.5 lc rgb "black" title "target"
