# A pair row renamed by a comma list while one of its legs is alone on a net of its own: that net is left
# with no pin and goes, in the session as in the replay of the legs' renames.
check "open" [kx::open demo.board:sch 3] 1
kx::show clp U1
setViewOption pin dp_off
addConnection pin LEG_4 {TX_N<1>}
check "TX_N<1> on a net of its own" [lindex [lsearch -inline [split [kx::netlist] \n] {U1 TX_N<1> *}] 2] LEG_4
setViewOption pin dp_on
kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 1 preservePupd 0
check "a pair row renamed by a list" [renameConnection pin [list U1 "TX<3..0>" {} "TXA<3..0>,TXB<3..0>"]] 1
check "TX_N<1> renamed" [lindex [lsearch -inline [split [kx::netlist] \n] {U1 TX_N<1> *}] 2] TXB<2>
