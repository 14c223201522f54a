# A bus row whose bit DQ<4> is alone on a net of its own, renamed by a comma list that names its bits one by
# one: that net is left with no pin and goes, in the session and in the replay of its rows.
check "open" [kx::open demo.board:sch 3] 1
kx::show clp U1
addConnection pin SPARE_5 {DQ<4>}
check "DQ<4> on a net of its own" [lindex [lsearch -inline [split [kx::netlist] \n] {U1 DQ<4> *}] 2] SPARE_5
kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 0
check "rename by a list" [renameConnection pin [list U1 DQ<15..0> {} "PG,XB4<12..0>,XB5<1..0>"]] 1
