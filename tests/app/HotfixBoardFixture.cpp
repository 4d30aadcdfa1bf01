// The board tests' fixture (stand-in board templates, boards drawn as text), compiled into this test
// program as well so that hotfix tests drive a real board.
#include "board/BoardFixture.cpp"
