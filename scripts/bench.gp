# The chart of docs/bench.dat: each operation's time as a ratio to its floor,
# per MPI implementation, with the target as a mark.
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
set key top left
plot ARG1 using 2:xtic(1) title "Open MPI", \
     "" using 3 title "MPICH", \
     "" using ($0):4 with points pt 9 ps 1.5 lc rgb "black" title "target"
