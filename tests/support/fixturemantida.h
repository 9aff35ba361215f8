#pragma once

// A fixture kept from one row of a data-driven test to the next: a store with its main
// window, say, built once and looked at in several rows (one per screen size, one per
// dialog) instead of once per row. The rows that share it follow one another and name it
// by the same key; a row with another key, or of another test function, gets a new one.
//
//   void Tst::init() { janela.largarDeOutroTeste(); }
//   void Tst::cleanup() { janela.largarSeFalhou(); ... }
//   void Tst::caso() {
//       Consola *c = janela.com(lingua);
//       if (!c)
//           c = &janela.nova(lingua, [&] { return std::make_unique<Consola>(lingua); });
//       ...
//   }
//
// A row that fails drops the fixture: what it left is not trusted with the next row.

#include <QString>
#include <QTest>

#include <memory>

template <class T>
class FixtureMantida
{
public:
    // The fixture kept under `chave` in the current test function, or null.
    T *com(const QString &chave) const
    {
        return objeto && chaveAtual == chaveCompleta(chave) ? objeto.get() : nullptr;
    }

    // A new fixture under `chave`, made by `criar` (which returns a std::unique_ptr<T>);
    // the one kept before goes first, so that two stores are never open at once.
    template <class Criar>
    T &nova(const QString &chave, Criar criar)
    {
        largar();
        objeto = criar();
        chaveAtual = chaveCompleta(chave);
        return *objeto;
    }

    // The fixture kept, whatever its key, or null.
    T *atual() const { return objeto.get(); }

    void largar()
    {
        objeto.reset();
        chaveAtual.clear();
    }

    // For init(): a fixture of another test function goes.
    void largarDeOutroTeste()
    {
        if (objeto && !chaveAtual.startsWith(chaveCompleta(QString())))
            largar();
    }

    // For cleanup(): the fixture of a row that failed goes.
    void largarSeFalhou()
    {
        if (QTest::currentTestFailed())
            largar();
    }

private:
    static QString chaveCompleta(const QString &chave)
    {
        return QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('/') + chave;
    }

    std::unique_ptr<T> objeto;
    QString chaveAtual;
};
