#pragma once

#include <functional>

// Ends the program as any exit does (the main event loop ends, the database is closed):
// QCoreApplication::quit in normal use. A test puts its own action in place, so that a
// path that ends the program can be run without ending the test.
void terminarAplicacao();

// Installs the action (an empty function restores the quit). Returns the previous one.
std::function<void()> definirTerminarAplicacao(std::function<void()> acao);
