# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# The chart of floor.dat: check's time over its floor's as the identifiers
# a rank grow, for each count of ranks (the colour) and MPI (Open MPI solid,
# MPICH dashed); and rank 0's largest resident memory, the command's and
# its floor's, on 8 ranks. The data's blocks (index): MPI * 4 + the count
# of ranks' place among 1, 2, 4 and 8.
set terminal svg size 960,420 dynamic font "sans,11"
set output ARG2
set multiplot layout 1,2 title "varn-uuid check beside its floor (medians, the last run)"
set logscale x 10
set xlabel "identifiers a rank (K)"
set grid
set key left top
RANKS = "1 2 4 8"
name(m) = m == 0 ? "Open MPI" : "MPICH"
set title "time / floor's"
set yrange [0:*]
set key right bottom
plot for [m=0:1] for [i=1:4] ARG1 index (4 * m + i - 1) using 4:5 \
       with linespoints lt i dt m + 1 pt 7 title (name(m).", ".word(RANKS, i)." ranks"), \
     1 with lines lc rgb "black" dt 3 notitle
set title "rank 0's largest resident memory on 8 ranks (MiB)"
set logscale y 10
set yrange [*:*]
set key left top
plot for [m=0:1] ARG1 index (4 * m + 3) using 4:6 \
       with linespoints lt 1 dt m + 1 pt 7 title (name(m)), \
     for [m=0:1] ARG1 index (4 * m + 3) using 4:7 \
       with linespoints lt 2 dt m + 1 pt 6 title (name(m)."'s floor")
unset multiplot
