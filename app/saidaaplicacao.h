#pragma once

#include <functional>

// Ends the program once a message has said that it ends: the main event loop (and any
// loop nested in it) ends at once, without a further question, and start-up closes the
// database as at any exit. A test puts its own action in place, so that a path that ends
// the program can be run without ending the test.
void terminarAplicacao();

// Installs the action (an empty function restores the quit). Returns the previous one.
std::function<void()> definirTerminarAplicacao(std::function<void()> acao);
