"""Pictures for the brick walls, drawn on the 10-column grid.

One string per row, top row first. A row of five characters is the left half of a mirror-
symmetric picture (the right half mirrors it); a row of ten is drawn as it is. Letters are the
ordinary brick colours: r red, o orange, y yellow, g green, t teal, b blue, p purple, k pink;
"." is an empty cell. Three-hit and indestructible bricks are placed later, by the stage's
difficulty, so no picture names them.
"""

COLOURS = "roygtbpk"  # stage digits 0..7

PICTURES = {
    "heart": [
        ".rr..", "rrrr.", "rrrrr", "rrrrr", ".rrrr", "..rrr", "...rr", "....r",
    ],
    "smile": [
        "..yyy", ".yyyy", "yybyy", "yyyyy", "yyyyy", "ybyyy", "yybbb", ".yyyy", "..yyy",
    ],
    "invader": [
        "..g..", "...g.", "..ggg", ".gg.g", "ggggg", "g.ggg", "g.g..", "...gg",
    ],
    "mushroom": [
        "...rr", ".rrry", "rryrr", "ryrrr", "rrrrr", "...yy", "...yy", "..yyy",
    ],
    "pine": [
        "....g", "...gg", "..ggg", "...gg", "..ggg", ".gggg", "..ggg", ".gggg", "ggggg", "....o", "....o",
    ],
    "house": [
        "....r", "...rr", "..rrr", ".rrrr", "rrrrr", ".yyyy", ".ybyy", ".ybyo", ".yyyo", ".yyyo",
    ],
    "rocket": [
        "....t", "...tt", "...tt", "...bt", "...tt", "...tt", "..ttt", ".t.tt", "t..oo", "....y",
    ],
    "star": [
        "....y", "....y", "...yy", "yyyyy", ".yyyy", "..yyy", "..yyy", ".yy.y", ".y...",
    ],
    "moon": [
        "..yyyy....", ".yyy......", "yyy.......", "yyy.......", "yyy.......", "yyy.......",
        ".yyy......", "..yyyy....", "....yyy...",
    ],
    "cat": [
        "o...o", "oo..o", "ooooo", "ogooo", "ooooo", "oooko", ".oooo", "..ooo",
    ],
    "crown": [
        "y.y..", "y.y.y", "yyy.y", "yyyyy", "yryyb", "yyyyy", "ooooo",
    ],
    "gem": [
        ".tttt", "ttttt", "bbbbb", ".tttt", "..ttt", "...tt", "....t",
    ],
    "key": [
        ".yyy......", "y...y.....", "y...yyyyyy", "y...y..y.y", ".yyy...y.y",
    ],
    "anchor": [
        "....b", "...b.", "....b", "..bbb", "....b", "....b", "b...b", "bb..b", ".bbbb", "..bbb",
    ],
    "umbrella": [
        "...pp", ".pppp", "ppppp", "p.p.p", "....o", "....o", "....o", "..o.o", "...oo",
    ],
    "bell": [
        "....y", "...yy", "..yyy", "..yyy", ".yyyy", ".yyyy", "yyyyy", "....o",
    ],
    "apple": [
        "....g", "...g.", ".rr.r", "rrrrr", "rrrrr", "rrrrr", ".rrrr", "..r.r",
    ],
    "cherry": [
        "......gg..", ".....g.g..", "....g...g.", "...g....g.", ".rrr...rrr", "rrrrr.rrrr",
        "rrrrr.rrrr", ".rrr...rrr",
    ],
    "skull": [
        "..ttt", ".tttt", "ttttt", "t..tt", "t..tt", "ttttt", ".tt.t", ".tttt", ".t.t.",
    ],
    "robot": [
        "....p", "..ppp", "..pbp", "..ppp", "ppppp", "p.ppp", "p.ppp", "..p.p", ".pp.p",
    ],
    "owl": [
        "o...o", "ooooo", "o.ooo", "oy.oo", "o.ooo", "ooooy", "ooooo", ".oooo", "..y.y",
    ],
    "butterfly": [
        "pp...", "ppp..", "pkpp.", "ppppb", ".pppb", ".pppb", "ppppb", "pkp..", "pp...",
    ],
    "flower": [
        "..kk.", ".kkkk", ".kkyy", ".kkyy", "..kkk", "....g", "..g.g", "...gg", "....g",
    ],
    "sun": [
        "y...y", ".y..y", "...yy", "..yoo", "yyyoo", "..yoo", "...yy", ".y..y", "y...y",
    ],
    "cloud": [
        "...bb", "..bbb", ".bbbb", "bbbbb", "bbbbb", ".bbbb",
    ],
    "bolt": [
        "....yyy...", "...yyy....", "..yyy.....", ".yyyyyy...", "....yyy...", "...yyy....",
        "..yy......", ".y........",
    ],
    "sailboat": [
        "....r.....", "....rr....", "....rrr...", "....rrrr..", "....rrrrr.", "....o.....",
        "bbbbbbbbbb", ".bbbbbbbb.", "..bbbbbb..",
    ],
    "castle": [
        "g.g.g", "ggggg", ".gggg", ".g.gg", ".gggg", ".gggo", ".ggoo", ".ggoo",
    ],
    "cone": [
        ".kk..", "kkkk.", "kkkkk", "kkkyk", "ooooo", ".oooo", "..ooo", "...oo", "....o",
    ],
    "candle": [
        "....y", "...yo", "....y", "...rr", "...rr", "...rr", "...rr", "..ooo",
    ],
    "trophy": [
        "yyyyy", "y.yyy", "y.yyy", ".yyyy", "..yyy", "...yy", "....y", "..ooo", ".oooo",
    ],
    "hourglass": [
        "ooooo", ".yyyy", "..yyy", "...yy", "....y", "...yy", "..yyy", ".yyyy", "ooooo",
    ],
    "bowtie": [
        "r....", "rr...", "rrr..", "rrrrb", "rrrrb", "rrr..", "rr...", "r....",
    ],
    "shield": [
        "ttttt", "tbbbb", "tbbtt", "tbbtt", "tbbbb", ".tbbb", "..tbb", "...tt",
    ],
    "spade": [
        "....p", "...pp", "..ppp", ".pppp", "ppppp", "ppppp", ".pp.p", "....p", "..ppp",
    ],
    "club": [
        "...gg", "..ggg", "...gg", ".gg.g", "ggggg", ".gg.g", "....g", "..ggg",
    ],
    "diamond": [
        "....r", "...rr", "..rrr", ".rrrr", "rrrrr", ".rrrr", "..rrr", "...rr", "....r",
    ],
    "arrow": [
        "....t", "...tt", "..ttt", ".tttt", "ttttt", "...tt", "...tt", "...tt", "...tt",
    ],
    "snowflake": [
        "t...t", ".t..t", "..t.t", "...tt", "ttttt", "...tt", "..t.t", ".t..t", "t...t",
    ],
    "penguin": [
        "...bb", "..bbb", "..bto", "..bbb", ".bbtt", "bbbtt", ".bbtt", "..btt", "..oo.",
    ],
    "frog": [
        ".gg..", "g.g..", "ggggg", "ggggg", "grrrr", ".gggg", "..ggg",
    ],
    "ladybug": [
        "...bb", "...bb", ".rr.r", "rbrrr", "rrrr.", "rrbrr", ".rrrr", "..rrr",
    ],
    "turtle": [
        "...gg.....", "..gggg....", ".gttttg.gg", "gtgtgtggg.", "tttttttt..", ".g....g...",
    ],
    "whale": [
        ".........b", "........bb", "bbbbbb..b.", "bbbbbbbbb.", "bgbbbbbbb.", "bbbbbbbb..",
        ".ttttt....",
    ],
    "duck": [
        ".yyy......", "yy.y......", "oyyy......", ".yyy..yy..", ".yyyyyyyy.", "..yyyyyyy.",
        "...yyyyy..",
    ],
    "bunny": [
        ".k..k", ".k..k", ".k..k", ".kkkk", "kkkkk", "kbkkk", "kkkkr", ".kkkk",
    ],
    "bear": [
        "oo...", "ooooo", "ooooo", "obooo", "ooooo", "oooyy", ".ooyb", "..ooo",
    ],
    "pumpkin": [
        "....g", "..ooo", ".oooo", "oo.oo", "ooooo", "oo.o.", ".oooo", "..ooo",
    ],
    "gift": [
        "..r.r", "...rr", "bbbbr", "bbbbr", "rrrrr", "bbbbr", "bbbbr", "bbbbr",
    ],
    "tent": [
        "....o", "...oo", "..ooo", ".oooo", "oooo.", "ooo..", "ggggg",
    ],
    "mountain": [
        "......b...", ".....bbb..", "..b.bbbbb.", ".bbbbbbbbb", "bbbbbbbbbb", "gggggggggg",
    ],
    "lighthouse": [
        "....y", "...rr", "..rrr", "...bb", "...rr", "...bb", "...rr", "..bbb", "..rrr", "ttttt",
    ],
    "ufo": [
        "...tt", "..ttt", ".pppp", "ppppp", ".pp.p", "..y..",
    ],
    "planet": [
        "....oooo..", "..ooooooo.", "yyyyyyyyyy", ".yoooooy..", "...ooooo..",
    ],
    "traffic": [
        "...bb", "...rr", "...bb", "...yy", "...bb", "...gg", "...bb", "....b", "....b",
    ],
    "rook": [
        "t.t.t", "ttttt", ".tttt", "..ttt", "..ttt", "..ttt", ".tttt", "ttttt",
    ],
    "bottle": [
        "....g", "....g", "...gg", "..ggg", "..gyy", "..gyy", "..ggg", "..ggg",
    ],
    "kite": [
        "....k", "...kk", "..kkb", ".kkkb", "..kkb", "...kk", "....o", "...o.", "....o",
    ],
    "fish": [
        "...bbb....", ".bbbbbb..b", "bbybbbbbbb", "bbbbbbbbbb", ".bbbbbb..b", "...bbb....",
    ],
    "bird": [
        "....rr....", "...rrrr...", "..rryrro..", "...rrrr...", "r..rrrr..r", ".rrrrrrrr.",
        "..rrrrrr..",
    ],
    "cactus": [
        "....g", "...gg", "g..gg", "g..gg", "ggggg", "...gg", "...gg", "..ooo",
    ],
    "sword": [
        "....t", "...tt", "...tt", "...tt", "...tt", "...tt", ".oooo", "....o", "...yy",
    ],
    "glasses": [
        "bbbbb", "b..bb", "b..b.", "bbbb.",
    ],
    "ghost": [
        "..ppp", ".pppp", "ppppp", "pb.pp", "ppppp", "ppppp", "ppppp", "p.p.p",
    ],
    "tulip": [
        "k.k.k", "kkkkk", "kkkkk", ".kkkk", "....g", "g...g", "gg..g", ".gg.g", "..ggg",
    ],
    "bee": [
        "...bb", "..ttb", "..ttb", ".yyyy", "ooooo", "yyyyy", "ooooo", ".yyyy", "....o",
    ],
    "lamp": [
        "..yyy", ".yyyy", "yyyyy", "....o", "....o", "...oo", "..ooo",
    ],
    "dog": [
        "oo.oo", "oo.oo", "oo.oo", ".oooo", ".oboo", ".oooo", "..ooo", "...rr",
    ],
    "tower": [
        "....t", "...tt", "...tt", "..ttt", "..t.t", "..ttt", ".tttt", ".t.tt", "ttttt",
    ],
    "cup": [
        "ooooo", ".oooo", ".oooo", "..ooo", "...oo", "....o", "...oo", "..ooo",
    ],
    "fox": [
        "o...o", "oo..o", "ooooo", "ogooo", "ooooo", ".yyoo", "..yyy", "...kk",
    ],
    "octopus": [
        "..ppp", ".pppp", "ppbpp", "ppppp", ".pppp", "p.p.p", "p.p.p",
    ],
    "balloon": [
        "..rrr", ".rrrr", ".rrrr", ".rrrr", "..rrr", "...rr", "....o", "...o.", "....o",
    ],
    "leaf": [
        "........g.", "......ggg.", "....ggggg.", "..gggggg..", ".gggggg...", ".ggggg....",
        "gggg......",
    ],
    "saturn": [
        "...yy", "..yyy", "ooooo", ".yyyy", "..yyy",
    ],
    "rose": [
        "..rr.", ".rrkr", ".rkrr", "..rrr", "....g", "..g.g", "...gg", "....g",
    ],
    "jellyfish": [
        "..ppp", ".pppp", "ppppp", "pkppp", "p.p.p", "p.p.p", ".p.p.",
    ],
    "helicopter": [
        "bbbbbbbbb.", "....b.....", "..bbbb....", ".bbttbbbbb", ".bbbbb...b", "..bbbb....",
        ".o....o...", "oooooooo..",
    ],
    "train": [
        "......rr..", "......rr..", "bb..rrrrrr", "bbbbrrrrrr", "bbbbrrrrrr", ".o.o..o.o.",
    ],
    "car": [
        "..rrrrr...", ".rrttrtr..", "rrrrrrrrrr", "rrrrrrrrrr", ".oo....oo.",
    ],
    "snail": [
        "....oooo..", "...oyyyoo.", "...oyooyo.", "t..oyyyoo.", "tt..oooo..", "tttttttttt",
    ],
    "mouse": [
        "pp...", "ppp..", ".pppp", "..ppp", "..pbp", "..ppp", "...pp", "....k",
    ],
    "igloo": [
        "...tt", ".tttt", "ttttt", "tt.tt", "ttt..", "ttt..",
    ],
    "pear": [
        "....g", "...y.", "...yy", "..yyy", "..yyy", ".yyyy", ".yyyy", "..yyy",
    ],
    "hammer": [
        "oooooo....", "oooooo....", "..oo......", "..yy......", "..yy......", "..yy......",
        "..yy......", "..yy......",
    ],
    "watch": [
        "...oo", "...oo", "..bbb", ".bttt", ".btbt", ".bttt", "..bbb", "...oo", "...oo",
    ],
    "flag": [
        "o.........", "orrrrrrr..", "orrryrrr..", "orrrrrrr..", "o.........", "o.........",
        "o.........", "oo........",
    ],
    "ant": [
        "..o.o", "...oo", "...oo", "o..ro", ".oorr", "...rr", "..orr", ".o.rr", "...rr",
    ],
    "palm": [
        ".gg..", "g.ggg", "...gg", "..g.o", "....o", "....o", "....o", "...yy",
    ],
    "chick": [
        "...yy", "..yyy", "..ybo", "...yy", ".yyyy", "yyyyy", ".yyyy", "..o.o",
    ],
    "drop": [
        "....b", "...bb", "..bbb", ".bbbb", ".bbtb", ".bbbt", "..bbb",
    ],
    "lock": [
        "..yyy", ".y...", ".y...", "ooooo", "oooyy", "oooyy", "ooooo",
    ],
    "cupcake": [
        "....r", "..kkk", ".kkkk", "kkkkk", ".oooo", ".oyoo", "..ooo",
    ],
    "crab": [
        "r...r", "rr..r", ".r..r", ".rrrr", "rrbrr", ".rrrr", "r.r.r", "..r.r",
    ],
    "spider": [
        "p..p.", ".p.p.", "..ppp", "ppppp", "..ppp", ".p.pp", "p..p.",
    ],
}
