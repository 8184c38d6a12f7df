"""The walls of stages 101 to 150, drawn whole: pictures and structures in which steel is part of
the design (bars, rims, channels, deflectors) rather than filling.

One string per row, top row first; a row of five characters is the left half of a mirror-
symmetric row, a row of ten is drawn as it is. Letters are the ordinary brick colours (r red,
o orange, y yellow, g green, t teal, b blue, p purple, k pink), "s" a three-hit (silver) brick,
"#" an indestructible (steel) brick and "." an empty cell. The designer may shift a wall down,
turn more coloured bricks into three-hit ones and add low steel posts, by the stage's place on
the curve; it never moves what is drawn here.
"""

LATE = {
    101: ("an owl on a branch", [
        ".b...", ".bb..", ".bbbb", "byyyb", "by#yb", "byyyo", ".bbbo", ".bttt", ".bttt", "..bbb",
        "..o.o", "..###",
    ]),
    102: ("a fish with a steel fin", [
        "......#...", ".....##...", "..tttttt..", ".tt#tttttt", "tttttttt.t", "ttssssttt.",
        "tttttttt.t", ".tttttttt.", "..tttttt..", ".....##...",
    ]),
    103: ("a bird in a cage of breakable bars", [
        "..###", ".#sss", "s..yy", "s.yry", "s.yyy", "s..yo", ".#sss", "..#..",
    ]),
    104: ("a ghost", [
        "..ppp", ".pppp", "ppppp", "p##pp", "p##pp", "ppppp", "pkkpp", "ppppp", "ppppp",
        "p.pp.", "...p.",
    ]),
    105: ("a sun", [
        "y...y", ".y..y", "...yy", "..yoo", "yyyoo", "..yoo", "...yy", ".y..y", "y...y",
    ]),
    106: ("a helicopter", [
        "#########.", "....#.....", "..bbbbb...", ".bt.tbbb.r", "bbt.tbbbbr", "bbbbbbbb.r",
        ".bbbbbb...", "..#...#...", ".#######..",
    ]),
    107: ("three chutes", [
        "rrrroorrrr", "ssssssssss", "#..#..#..#", "#gg#yy#gg#", "#gg#yy#gg#", "#ss#ss#ss#",
        "#..#..#..#", "#..#..#..#",
    ]),
    108: ("an octopus", [
        "..kkk", ".kkkk", "kkkkk", "kk#kk", "kkkkk", "kssss", "k.k.k", "k.k.k", ".k.k.", "k...k",
    ]),
    109: ("two steel stairs and a chute", [
        "oooooooooo", "ssssssssss", "###....###", "bb##..##bb", "bbb#..#bbb", "gggg..gggg",
        "ssss..ssss",
    ]),
    110: ("a trophy", [
        "yyyyy", "y.yyy", "y.yyy", ".yyyy", "..yyy", "...yy", "...#y", "..ooo", ".oooo",
    ]),
    111: ("a jellyfish", [
        "..ttt", ".tttt", "ttttt", "tssss", "t.t.t", "t.t.t", ".t.t.", ".t..t", "t...t",
    ]),
    112: ("a bee", [
        ".tt..tt...", "tttttttt..", ".yyyyyyyy.", "y#yy#yy#yy",
        "yyyyyyyyyy", "y#yy#yy#y.", ".yyyyyyy..", "....k.....",
    ]),
    113: ("a cat's face", [
        "o....", "oo...", "ooooo", "oo#oo", "ooooo", "y.ook", ".oooo", "y.ooo", "...oo",
    ]),
    114: ("an igloo", [
        "...ss", "..sss", ".ssss", "sssss", "ss#ss", "s##..", "s#...", "bbbbb",
    ]),
    115: ("a balloon", [
        "..rrr", ".rrrr", "rrrrr", "rrrrr", "rrrrr", "rrrrr", ".rrrr", "..rrr", "...rr",
        "....#.....", "....o.....", ".....o....", "....o.....",
    ]),
    116: ("a house with a chimney", [
        "......#...", ".....r#...", "....rrr...", "...rrrrr..", "..rrrrrrr.", ".rrrrrrrrr",
        ".#yyyyyy#.", ".ybby.ssy.", ".ybby.ssy.", ".yyyy.ssy.", "##......##",
    ]),
    117: ("an arch of layered shells", [
        "..sss", ".ssyy", "ssyyr", "syyrr", "syrr.", "#yr..", "#y...", "#....",
    ]),
    118: ("a teacup", [
        "..g...g...", "...g...g..", "kkkkkkkk..", "kkkkkkkkk#", "k#kk#kkk.#", "kkkkkkkk.#",
        ".kkkkkkk#.", "..kkkkk...", "..######..",
    ]),
    119: ("a kite on its string", [
        "......b...", ".....bbb..", "....bbybb.", "...bbyyybb", "....bsysb.", ".....sss..",
        "......s...", ".....#....", "....r.....", "...#......", "..r.......",
    ]),
    120: ("a crown", [
        "y.y..", "y.y.y", "yyy.y", "yyyyy", "yr#yb", "yyyyy", "ooooo",
    ]),
    121: ("a padlock", [
        "..###", ".#..#", ".#...", ".#...", "yyyyy", "yyyyy", "yyy#y", "yyyss", "yyyss", "yyyyy",
    ]),
    122: ("a whale and its spout", [
        "....t.t...", ".....t....", "....tt....", ".bbbbbb..b", "bbbbbbbb.b", "b#bbbbbbbb",
        "bbbbbbbbb.", "sssssssb..", ".sssss....", "#.....#...",
    ]),
    123: ("a bus", [
        ".yyyyyyyy.", "yttyttytty", "yttyttytty", "yyyyyyyyyy", "yyyyyyyysr", "ysyyyyyyyy",
        ".##....##.",
    ]),
    124: ("a bell", [
        "....#", "...yy", "..yyy", "..yyy", ".yyyy", ".yyyy", "yssss", "yyyyy", "....o",
    ]),
    125: ("a smiling face", [
        "..yyy", ".yyyy", "yybyy", "yyyyy", "yyyyy", "ybyyy", "yybbb", ".yyyy", "..yyy",
    ]),
    126: ("a duck on the water", [
        ".ooo......", "oo#o......", "yooo......", ".ooo...oo.", ".oooooooo.", "..oosssoo.",
        "...oooooo.", "bbbbbbbbbb", "#.#.#.#.#.",
    ]),
    127: ("an umbrella in the rain", [
        "...pp", ".pppp", "ppppp", "p#p#p", "....#", "b...#", "..b.#", "b.#.#", "...##",
    ]),
    128: ("a skull", [
        "..sss", ".ssss", "sssss", "s##ss", "s##ss", "sssss", ".ss#s", ".ssss", ".s.s.",
    ]),
    129: ("a tulip", [
        "k..k.", "kk.kk", "kkkkk", "kkkkk", ".kkkk", "..kkk", "....g", ".g..g", ".gg.g", "..ggg",
        "..###",
    ]),
    130: ("a pear", [
        "....o.....", "....og....", "....gg....", "...gggg...", "...gggg...", "..gggggg..",
        ".gggggggg.", ".gggggggg.", "..gggggg..", "...gggg...",
    ]),
    131: ("a crab", [
        "r.r....r.r", "rrr....rrr", ".r.#..#.r.", ".rrrrrrrr.", "rrssssssrr", ".rrrrrrrr.",
        "r.r....r.r", "r..r..r..r",
    ]),
    132: ("an ice cream cone", [
        "..kk.", ".kkkk", "kkkkk", "kkykk", "ooooo", ".oooo", ".o#oo", "..ooo", "..ooo", "...oo",
        "....o",
    ]),
    133: ("a daisy", [
        "....y", "..y.y", "...yy", ".yyoo", "yyyoo", ".yyoo", "...yy", "..y.#", "....g", "...gg",
        "....g",
    ]),
    134: ("a bridge over the river", [
        "rrrrrrrrrr", "ssssssssss", "#rr.##.rr#", "#r..##..r#", "#...##...#", "#...##...#",
        "bbbbbbbbbb",
    ]),
    135: ("a club", [
        "...gg", "..ggg", "...gg", ".gg.g", "ggggg", ".gg.g", "....g", "..ggg",
    ]),
    136: ("a bird on a wire", [
        "......rr..", ".....r#rr.", "rr..rrrryy", ".rrrrrrr..", "..rrrsss..", "...rrrr...",
        "....o.o...", "###.###.##",
    ]),
    137: ("a bow tie", [
        "r....", "rr...", "rss..", "rss#b", "rss#b", "rss..", "rr...", "r....",
    ]),
    138: ("a spider on its thread", [
        "....#", "....#", "....#", "...pp", "p.ppp", ".psss", "p.ppp", ".p.pp", "p.p..", "..p..",
    ]),
    139: ("a snake", [
        ".gggggg...", "gg#....g..", "g......g..", "ggggsssg..", "......g...", "..sggggg..",
        ".gg.......", ".gggggggg.", "........g#",
    ]),
    140: ("a moon and stars", [
        "..yyyy...y", ".yyy....yy", "yyy.......", "yyy....y..", "yyy...yyy.", "yyy....y..",
        ".yyy......", "..yyyy.y..",
    ]),
    141: ("an anchor", [
        "....#", "...#.", "....s", "..sss", "....b", "....b", "b...b", "bb..b", ".bbbb", "..bbb",
    ]),
    142: ("a tree with a steel trunk", [
        "...gg", "..ggg", ".gggg", "ggggg", "ggsgs", "ggggg", ".gggg", "....#", "....#", "...##",
    ]),
    143: ("a flag in the wind", [
        "#rrrr.....", "#rrrrrrr..", "#rssrrrrrr", "#rssrrrrr.", "#rrrrrr...", "#.........",
        "#.........", "##........",
    ]),
    144: ("a keep with steel windows", [
        "s.s.s", "sssss", ".bbbb", ".b#bb", ".bbbb", ".bb#b", ".bbbb", ".b..b", ".b..b",
    ]),
    145: ("a penguin", [
        "...bb", "..bbb", "..bto", "..bbb", ".bbtt", "bbbtt", ".bbtt", "..btt", "..oo.",
    ]),
    146: ("a ringed planet", [
        "....oooo..", "..ooooooo.", "#yyyyyyyyy", ".yssooooy#", "...ooooo..", "....ooo...",
    ]),
    147: ("an elephant", [
        "...ppppp..", "..pkkpppp.", ".p#kkppppp", "pp.kkppppp", "p..ppppppp", "p..ppppppp",
        "p..pp.pp.p", "...pp..pp.", "...##..##.",
    ]),
    148: ("an alarm clock", [
        "#.......#.", ".#ttttt#..", ".ttttttt..", "tt.y.y.tt.", "tt..y..tt.", "tt..ys.tt.",
        "tt.....tt.", ".ttttttt..", "..s...s...",
    ]),
    149: ("a butterfly", [
        "pp...", "ppp..", "pkpp.", "pppp#", ".ppp#", ".pps#", "pppp#", "pkp..", "pp...",
    ]),
    150: ("a castle", [
        "g.g.g", "ggggg", ".gggg", ".g#gg", ".gggg", ".gggo", ".ggoo", ".ggoo",
    ]),
}
