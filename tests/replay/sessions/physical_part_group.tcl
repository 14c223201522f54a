# Parts asked for as a group in the physical view share one grid: a filter typed there is journalled with
# the group, and a pin number given through a key that names the part replays on that part's pin (the
# part's rows are read again among the others').
check "open physical" [kx::open demo.board:sch 4] 1
check "the group" [kx::show clp -group R1 RN1] 1
check "filter the group's pin names" [kx::edit ccp 4 3 A*] 1
check "select RN1's pin 1" [selectObject pin RN1:A:1] 1
check "assign pin number" [assignPinNumber pin 3] 1
check "R1 keeps its rows" [llength [regexp -all -inline -line {^ +[0-9]+: R1 } [kx::window ccp]]] 2
check "clear the filter" [kx::edit ccp 4 3 *] 1
