# The instance connectivity dialog giving U1's GND power group a new net, power pins shown, is one undo
# step as it is one journal step: the two undos after it take back it and the typed connect before it,
# here and in the replay.
check "open" [kx::open demo.board:sch 3] 1
kx::show clp U1
check "typed" [kx::edit ccp 6 7 ADDRX<12..0>] 1
kx::powerpins on
kx::answer dialog CKXInstConnDlg ok pins {GND} signal AGND
kx::answer dialog CKXInstConnDlg ok
check "GND on AGND" [kx::instconn U1 4] 1
check "one step each" [join [lrange [split [kx::history] \n] 1 end] |] "undo Add Conn|undo Instance Connectivity"
check "undo the dialog" [undo] 1
check "undo the typing" [undo] 1
addConnection pin PGX PGOOD:C10
