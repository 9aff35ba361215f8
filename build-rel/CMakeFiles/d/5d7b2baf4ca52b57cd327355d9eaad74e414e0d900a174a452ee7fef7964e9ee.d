bench/bench_tabelas_autogen/timestamp: \
  /work/wt/i29/bench/CMakeLists.txt \
  /work/wt/i29/bench/bench_tabelas.cpp \
  /usr/bin/cmake
