# SPDX-FileCopyrightText: 2026 The Varn developers
# SPDX-License-Identifier: BSD-3-Clause
# The chart of cluster.dat: the job's time and rank 0's memory over the
# ranks of the job, for each count of identifiers a rank (K), and each
# count of ranks a node as the point's shape (the line: their mean).
set terminal svg size 960,420 dynamic font "sans,11"
set output ARG2
set multiplot layout 1,2 title "varn-uuid check through Slurm (salloc, Open MPI's mpiexec)"
set logscale x 2
set xlabel "ranks in the job"
set grid
set key left top
K = "1000 100000"
set title "job time (s)"
plot for [i=1:2] ARG1 using ($2 == word(K, i)+0 ? $1 : NaN):5 smooth unique \
       with lines lt i title "K = ".word(K, i), \
     for [i=1:2] ARG1 using ($2 == word(K, i)+0 ? $1 : NaN):5:($4) \
       with points lt i pt variable notitle
set title "rank 0's largest resident memory (MiB)"
plot for [i=1:2] ARG1 using ($2 == word(K, i)+0 ? $1 : NaN):6 smooth unique \
       with lines lt i title "K = ".word(K, i), \
     for [i=1:2] ARG1 using ($2 == word(K, i)+0 ? $1 : NaN):6:($4) \
       with points lt i pt variable notitle
unset multiplot
