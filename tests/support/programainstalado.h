#pragma once

#include <QString>

// The installed program started as a real process (its own umask, environment and data
// folder), as the start-up tests need it.

// The start-up's log lines that tell which screen came first.
inline constexpr const char *ASSISTENTE_ABERTO = "assistente de primeiro arranque aberto";
inline constexpr const char *JANELA_ABERTA = "Arranque: janela principal aberta.";

// Starts the installed program and reads its log until its start-up shows the first-run
// wizard or the main window (or 30 s pass); then stops it and returns that log.
QString arrancarInstalado(const QString &programa);
