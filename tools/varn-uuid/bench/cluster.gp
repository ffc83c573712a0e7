# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# The chart of cluster.dat: the job's time, rank 0's largest resident memory
# and the largest of the other ranks' over the ranks of the job, for each
# MPI and count of identifiers a rank (K) as the colour, the command as a
# solid line and its floor as a dashed one (each line through the means of
# the jobs of a count of ranks). The data's blocks (index): MPI * 4 +
# program * 2 + K's place among 1,000 and 100,000.
set terminal svg size 1200,420 dynamic font "sans,11"
set output ARG2
set multiplot layout 1,3 title "varn-uuid check through Slurm (salloc, the MPI's mpiexec; dashed: its floor)"
set logscale x 2
set xlabel "ranks in the job"
set grid
set key left top
K = "1000 100000"
name(m, i) = (m == 0 ? "Open MPI" : "MPICH").", K = ".word(K, i)
block(m, p, i) = 4 * m + 2 * p + i - 1
set logscale y 10
set title "job time (s)"
plot for [m=0:1] for [i=1:2] ARG1 index block(m, 0, i) using 3:7 smooth unique \
       with linespoints lt (2 * m + i) pt 7 title name(m, i), \
     for [m=0:1] for [i=1:2] ARG1 index block(m, 1, i) using 3:7 smooth unique \
       with lines lt (2 * m + i) dt 2 notitle
unset logscale y
set yrange [0:*]
set title "rank 0's largest resident memory (MiB)"
plot for [m=0:1] for [i=1:2] ARG1 index block(m, 0, i) using 3:8 smooth unique \
       with linespoints lt (2 * m + i) pt 7 title name(m, i), \
     for [m=0:1] for [i=1:2] ARG1 index block(m, 1, i) using 3:8 smooth unique \
       with lines lt (2 * m + i) dt 2 notitle
set title "the other ranks' largest (MiB)"
plot for [m=0:1] for [i=1:2] ARG1 index block(m, 0, i) using 3:9 smooth unique \
       with linespoints lt (2 * m + i) pt 7 title name(m, i), \
     for [m=0:1] for [i=1:2] ARG1 index block(m, 1, i) using 3:9 smooth unique \
       with lines lt (2 * m + i) dt 2 notitle
unset multiplot
