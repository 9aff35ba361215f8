# Additional clean files
cmake_minimum_required(VERSION 3.16)

if("${CONFIG}" STREQUAL "" OR "${CONFIG}" STREQUAL "Release")
  file(REMOVE_RECURSE
  "CMakeFiles/CorvalintePOS_App_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/CorvalintePOS_App_autogen.dir/ParseCache.txt"
  "CMakeFiles/pos_core_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/pos_core_autogen.dir/ParseCache.txt"
  "CMakeFiles/pos_core_resources_1_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/pos_core_resources_1_autogen.dir/ParseCache.txt"
  "CorvalintePOS_App_autogen"
  "bench/CMakeFiles/bench_comanda_autogen.dir/AutogenUsed.txt"
  "bench/CMakeFiles/bench_comanda_autogen.dir/ParseCache.txt"
  "bench/CMakeFiles/bench_mesas_autogen.dir/AutogenUsed.txt"
  "bench/CMakeFiles/bench_mesas_autogen.dir/ParseCache.txt"
  "bench/CMakeFiles/bench_relatorios_autogen.dir/AutogenUsed.txt"
  "bench/CMakeFiles/bench_relatorios_autogen.dir/ParseCache.txt"
  "bench/CMakeFiles/bench_tabelas_autogen.dir/AutogenUsed.txt"
  "bench/CMakeFiles/bench_tabelas_autogen.dir/ParseCache.txt"
  "bench/CMakeFiles/bench_vendas_autogen.dir/AutogenUsed.txt"
  "bench/CMakeFiles/bench_vendas_autogen.dir/ParseCache.txt"
  "bench/bench_comanda_autogen"
  "bench/bench_mesas_autogen"
  "bench/bench_relatorios_autogen"
  "bench/bench_tabelas_autogen"
  "bench/bench_vendas_autogen"
  "pos_core_autogen"
  "pos_core_resources_1_autogen"
  )
endif()
