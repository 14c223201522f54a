# Rows renamed by a comma list, one bit of each on MCLK, which carries a physical net name: a list gives
# the bits names only, so the nets it makes take no property of MCLK, in the session and in the replay of
# its rows (a pair row's legs, a bus row's bits), and MCLK keeps its own.
check "open" [kx::open demo.board:sch 3] 1
kx::show clp U1
kx::answer question KXTABLE-140 yes
kx::answer dialog CKXRetainAssocCompDlg ok preserveTermination 1 preservePupd 1
addConnection pin MCLK {U1 A<0>}
addConnection pin MCLK, {TX<3..0>}
check "A<0> on MCLK" [lindex [lsearch -inline [split [kx::netlist] \n] {U1 A<0> *}] 2] MCLK
check "TX_P<3> on MCLK" [lindex [lsearch -inline [split [kx::netlist] \n] {U1 TX_P<3> *}] 2] MCLK
check "a pair row renamed by a list" [renameConnection pin [list U1 "TX<3..0>" {} "TXA<3..0>,TXB<3..0>"]] 1
check "a bus row renamed by a list" [renameConnection pin [list U1 "A<12..0>" {} "X<12..1>,Z"]] 1
check "TX_P<3> renamed" [lindex [lsearch -inline [split [kx::netlist] \n] {U1 TX_P<3> *}] 2] TXA<3>
check "A<0> renamed" [lindex [lsearch -inline [split [kx::netlist] \n] {U1 A<0> *}] 2] Z
check "no physical name on the pair's new net" [catch {kx::prop demo.board:sch@:TXA PHYS_NET_NAME}] 1
check "no physical name on the bus's new net" [catch {kx::prop demo.board:sch@:Z PHYS_NET_NAME}] 1
check "MCLK" [kx::prop demo.board:sch@:MCLK PHYS_NET_NAME] DDR_CLK
