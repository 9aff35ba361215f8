/****************************************************************************
** Meta object code from reading C++ file 'mainwindow.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../ui/front/mainwindow.h"
#include <QtCore/qmetatype.h>
#include <QtCore/QList>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'mainwindow.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Gives MainWindow its run-time type data, so Qt can find its slots by name, call them by number
// and recognise the class by name. A string pool holds the names, an integer table describes
// eleven private slots through indexes into that pool, and staticMetaObject joins both to a list
// of C++ types and to the dispatcher. A call enters qt_metacall, the base class takes its share of
// the ids, and qt_static_metacall turns the rest into a member call. Slot order is shared by the
// table, the type list and the switch, so all three must change together.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
// Offsets and text sit in one block, so a string is reached by a byte offset from the start of the
// struct. The arrays are one byte longer than their text to hold the closing NUL.
struct qt_meta_stringdata_MainWindow_t {
    // 24 strings with an offset and a length each give 48 entries. At 4 bytes per uint that is 192
    // bytes, so the text begins at byte 192.
    uint offsetsAndSizes[48];
    // The class name; qt_metacast compares the requested name with this array.
    char stringdata0[11];
    char stringdata1[15];
    char stringdata2[1];
    char stringdata3[12];
    char stringdata4[14];
    char stringdata5[13];
    char stringdata6[8];
    char stringdata7[10];
    char stringdata8[12];
    char stringdata9[16];
    char stringdata10[9];
    char stringdata11[19];
    char stringdata12[6];
    char stringdata13[6];
    char stringdata14[11];
    char stringdata15[13];
    char stringdata16[19];
    char stringdata17[17];
    char stringdata18[19];
    char stringdata19[22];
    char stringdata20[23];
    // Holds the full 36 characters plus NUL, although the note beside its offset below shows a
    // shortened text.
    char stringdata21[37];
    char stringdata22[24];
    char stringdata23[5];
};
// Turns a position within the text into one measured from the struct start. For "onLoginSucesso",
// ofs 11 becomes 192 + 11 = 203, with length 14.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_MainWindow_t::offsetsAndSizes) + ofs), len 
// The offset pairs and the literals must stay in the same order, because the integer table refers
// to strings by position: 1 is "onLoginSucesso" and 23 is "nome".
Q_CONSTINIT static const qt_meta_stringdata_MainWindow_t qt_meta_stringdata_MainWindow = {
    {
        QT_MOC_LITERAL(0, 10),  // "MainWindow"
        QT_MOC_LITERAL(11, 14),  // "onLoginSucesso"
        QT_MOC_LITERAL(26, 0),  // ""
        QT_MOC_LITERAL(27, 11),  // "operador_id"
        QT_MOC_LITERAL(39, 13),  // "operador_nome"
        QT_MOC_LITERAL(53, 12),  // "abrirComanda"
        QT_MOC_LITERAL(66, 7),  // "mesa_id"
        QT_MOC_LITERAL(74, 9),  // "mesa_nome"
        QT_MOC_LITERAL(84, 11),  // "voltarMesas"
        QT_MOC_LITERAL(96, 15),  // "irParaPagamento"
        QT_MOC_LITERAL(112, 8),  // "conta_id"
        QT_MOC_LITERAL(121, 18),  // "QList<ItemComanda>"
        QT_MOC_LITERAL(140, 5),  // "itens"
        QT_MOC_LITERAL(146, 5),  // "total"
        QT_MOC_LITERAL(152, 10),  // "QList<int>"
        QT_MOC_LITERAL(163, 12),  // "consulta_ids"
        QT_MOC_LITERAL(176, 18),  // "pagamentoConcluido"
        QT_MOC_LITERAL(195, 16),  // "atualizarRelogio"
        QT_MOC_LITERAL(212, 18),  // "atualizarBotaoSync"
        QT_MOC_LITERAL(231, 21),  // "executarSyncPeriodico"
        QT_MOC_LITERAL(253, 22),  // "sincronizarManualmente"
        QT_MOC_LITERAL(276, 36),  // "verificarHistoricoPendenteSil..."
        QT_MOC_LITERAL(313, 23),  // "atualizarNomeLojaHeader"
        QT_MOC_LITERAL(337, 4)   // "nome"
    },
    "MainWindow",
    "onLoginSucesso",
    "",
    "operador_id",
    "operador_nome",
    "abrirComanda",
    "mesa_id",
    "mesa_nome",
    "voltarMesas",
    "irParaPagamento",
    "conta_id",
    "QList<ItemComanda>",
    "itens",
    "total",
    "QList<int>",
    "consulta_ids",
    "pagamentoConcluido",
    "atualizarRelogio",
    "atualizarBotaoSync",
    "executarSyncPeriodico",
    "sincronizarManualmente",
    "verificarHistoricoPendenteSilencioso",
    "atualizarNomeLojaHeader",
    "nome"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// The header takes 14 entries and eleven rows of six take 66, so parameter data starts at index
// 80. A parameter block holds the return type, the argument types, then the argument names:
// irParaPagamento at 91 needs 1 + 4 + 4 = 9 entries, which puts the next block at 100. The
// 0x80000000 bit marks a type without a built-in id, so the low bits are a string index: 11 is
// "QList<ItemComanda>".
Q_CONSTINIT static const uint qt_meta_data_MainWindow[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
      11,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       0,       // signalCount

 // slots: name, argc, parameters, tag, flags, initial metatype offsets
       1,    2,   80,    2, 0x08,    1 /* Private */,
       5,    2,   85,    2, 0x08,    4 /* Private */,
       8,    0,   90,    2, 0x08,    7 /* Private */,
       9,    4,   91,    2, 0x08,    8 /* Private */,
      16,    0,  100,    2, 0x08,   13 /* Private */,
      17,    0,  101,    2, 0x08,   14 /* Private */,
      18,    0,  102,    2, 0x08,   15 /* Private */,
      19,    0,  103,    2, 0x08,   16 /* Private */,
      20,    0,  104,    2, 0x08,   17 /* Private */,
      21,    0,  105,    2, 0x08,   18 /* Private */,
      22,    1,  106,    2, 0x08,   19 /* Private */,

 // slots: parameters
    QMetaType::Void, QMetaType::Int, QMetaType::QString,    3,    4,
    QMetaType::Void, QMetaType::Int, QMetaType::QString,    6,    7,
    QMetaType::Void,
    QMetaType::Void, QMetaType::Int, 0x80000000 | 11, QMetaType::Double, 0x80000000 | 14,   10,   12,   13,   15,
    QMetaType::Void,
    QMetaType::Void,
    QMetaType::Void,
    QMetaType::Void,
    QMetaType::Void,
    QMetaType::Void,
    QMetaType::Void, QMetaType::QString,   23,

       0        // eod
};

// The link to QMainWindow lets lookups continue in the parent class. The type list starts with the
// class itself at 0, and the last column of the method rows indexes it: irParaPagamento has 8, so
// its return type is at 8 and its arguments at 9 to 12.
Q_CONSTINIT const QMetaObject MainWindow::staticMetaObject = { {
    QMetaObject::SuperData::link<QMainWindow::staticMetaObject>(),
    qt_meta_stringdata_MainWindow.offsetsAndSizes,
    qt_meta_data_MainWindow,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_MainWindow_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<MainWindow, std::true_type>,
        // method 'onLoginSucesso'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'abrirComanda'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'voltarMesas'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'irParaPagamento'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QList<ItemComanda> &, std::false_type>,
        QtPrivate::TypeAndForceComplete<double, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QList<int> &, std::false_type>,
        // method 'pagamentoConcluido'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'atualizarRelogio'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'atualizarBotaoSync'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'executarSyncPeriodico'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'sincronizarManualmente'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'verificarHistoricoPendenteSilencioso'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'atualizarNomeLojaHeader'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>
    >,
    nullptr
} };

// Takes ids already made relative to this class, 0 to 10. The meaning of _a depends on _c:
// argument pointers for an invocation, an output slot and an argument number for a type query.
void MainWindow::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<MainWindow *>(_o);
        (void)_t;
        switch (_id) {
        // Arguments start at _a[1] because _a[0] is kept for a return value, which these void
        // slots leave untouched. The casts are unchecked, so the caller must supply objects of
        // exactly these types.
        case 0: _t->onLoginSucesso((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2]))); break;
        case 1: _t->abrirComanda((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2]))); break;
        case 2: _t->voltarMesas(); break;
        // The only slot here with list arguments that lack built-in type ids, which is why the
        // type query below has a case for id 3.
        case 3: _t->irParaPagamento((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QList<ItemComanda>>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<double>>(_a[3])),(*reinterpret_cast< std::add_pointer_t<QList<int>>>(_a[4]))); break;
        case 4: _t->pagamentoConcluido(); break;
        case 5: _t->atualizarRelogio(); break;
        case 6: _t->atualizarBotaoSync(); break;
        case 7: _t->executarSyncPeriodico(); break;
        case 8: _t->sincronizarManualmente(); break;
        case 9: _t->verificarHistoricoPendenteSilencioso(); break;
        case 10: _t->atualizarNomeLojaHeader((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1]))); break;
        // An unknown id does nothing.
        default: ;
        }
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        // Answers which meta type an argument has, so that Qt can register it, for instance before
        // copying arguments for a queued call. An invalid QMetaType means there is nothing to
        // register.
        switch (_id) {
        default: *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType(); break;
        case 3:
            // Argument numbers start at 0 here, unlike the _a positions of an invocation: 1 is the
            // item list and 3 the id list, while the int at 0 and the double at 2 fall to the
            // default.
            switch (*reinterpret_cast<int*>(_a[1])) {
            default: *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType(); break;
            case 1:
                *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType::fromType< QList<ItemComanda> >(); break;
            case 3:
                *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType::fromType< QList<int> >(); break;
            }
            break;
        }
    }
}

const QMetaObject *MainWindow::metaObject() const
{
    // A dynamic meta object, when one has been installed on this instance, takes precedence over
    // the static one.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *MainWindow::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    // Compares text, not pointers, so any copy of the name matches. Other names go up to
    // QMainWindow, which can match its own or an ancestor's.
    if (!strcmp(_clname, qt_meta_stringdata_MainWindow.stringdata0))
        return static_cast<void*>(this);
    return QMainWindow::qt_metacast(_clname);
}

int MainWindow::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // The base class must go first: it subtracts its own method count and returns an id relative
    // to this class. A negative result means the call was already handled there.
    _id = QMainWindow::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 11)
            qt_static_metacall(this, _c, _id, _a);
        // Subtracting 11 tells a derived class whether the id is its own. Id 3 runs
        // irParaPagamento and returns -8, meaning done; id 12 runs nothing here and returns 1.
        _id -= 11;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        if (_id < 11)
            qt_static_metacall(this, _c, _id, _a);
        _id -= 11;
    }
    return _id;
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
