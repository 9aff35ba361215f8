#pragma once

// Raw output to ticket printers: a plain text becomes an ESC/POS byte stream and goes,
// by the form of the printer's destination text, to a network printer (TCP), a serial
// port or a printer of the operating system's print spooler.

#include <QByteArray>
#include <QSerialPort>
#include <QString>

// ESC @, the text without accents in Latin-1 ("?" for what Latin-1 cannot hold),
// three line feeds and GS V 0 (full cut).
QByteArray montarTalaoEscPos(const QString &texto);

// Sends the text to the printer named by `destino` (passed exactly as stored). True when
// the whole stream reached the transport; false with a translated message in *erro,
// which a successful call leaves untouched. Blocks: at most 3 s to connect, 3 s to write
// and 1 s to disconnect on the network, 3 s to write on a serial port.
bool imprimirTexto(const QString &destino, const QString &texto, QString *erro);

// What a destination text names. The first form that fits decides.
struct DestinoImpressora {
    // SerieInvalida: a serial port name followed by settings that do not read (COM1:abc);
    // refused rather than handed to the spooler as a printer's name.
    enum class Tipo { Vazio, Rede, Bluetooth, Usb, Serie, SerieInvalida, Spooler };

    Tipo tipo = Tipo::Vazio;
    // Network: the dotted address as typed and the port (9100 when absent). The port is
    // kept as typed, so one above 65535 can be refused rather than wrapped.
    QString anfitriao;
    int porta = 9100;
    // Bluetooth: the six hexadecimal pairs as typed.
    QString enderecoBluetooth;
    // Serial port settings (for SerieInvalida: the port and, in definicoesSerie, the
    // settings as typed).
    QString portaSerie;
    QString definicoesSerie;
    qint32 baud = 9600;
    QSerialPort::Parity paridade = QSerialPort::NoParity;
    QSerialPort::StopBits bitsParagem = QSerialPort::OneStop;
    // Spooler: the destination text unchanged (not trimmed).
    QString impressora;
};

DestinoImpressora analisarDestino(const QString &destino);

// Sends an already built byte stream to a parsed destination; imprimirTexto is
// analisarDestino + montarTalaoEscPos + this.
bool enviarParaDestino(const DestinoImpressora &destino, const QByteArray &dados, QString *erro);
