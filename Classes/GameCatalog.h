#pragma once
// The rows of this build's game list: every game and screen with its "--start" name, scene tag,
// menu button, where it goes back to and how its scene is built. The one class that knows every
// screen: the screens themselves reach each other only through GameList.
//
// Every host, and every test program, calls GameCatalog::install() once at start-up, beside
// AppIdentity::apply(), before the command line is read or the first scene is built.
//
// Adding a game: its classes, and one row in games() (a menu button in the row's MenuLook, the
// row it goes back to, its pause flags).

class GameCatalog {
public:
    static void install();
};
