/****************************************************************************
** Meta object code from reading C++ file 'pagamentowidget.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../sales/pagamentowidget.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'pagamentowidget.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
// One block holds all the names the meta-object needs: an offset and a length for each of 13
// strings, hence 26 numbers, then the texts themselves. Each array has room for its text and the
// closing null, so the 8 letters of "cancelar" take 9 chars. The order of the members matters,
// because the offsets count through them in sequence.
struct qt_meta_stringdata_PagamentoWidget_t {
    uint offsetsAndSizes[26];
    char stringdata0[16];
    char stringdata1[19];
    char stringdata2[1];
    char stringdata3[9];
    char stringdata4[20];
    char stringdata5[7];
    char stringdata6[19];
    char stringdata7[6];
    char stringdata8[21];
    char stringdata9[17];
    char stringdata10[6];
    char stringdata11[15];
    char stringdata12[6];
};
// Offsets are written from the first text, while Qt needs them from the start of the struct, so
// the size of the number array is added. With 4-byte uints that is 104, which puts "cancelar",
// written as 36, at byte 140.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_PagamentoWidget_t::offsetsAndSizes) + ofs), len 
// Each offset is the previous one plus its length plus one for the null: 16 + 18 + 1 = 35 for the
// empty string, then 35 + 0 + 1 = 36 for "cancelar".
Q_CONSTINIT static const qt_meta_stringdata_PagamentoWidget_t qt_meta_stringdata_PagamentoWidget = {
    {
        QT_MOC_LITERAL(0, 15),  // "PagamentoWidget"
        QT_MOC_LITERAL(16, 18),  // "pagamentoConcluido"
        QT_MOC_LITERAL(35, 0),  // ""
        QT_MOC_LITERAL(36, 8),  // "cancelar"
        QT_MOC_LITERAL(45, 19),  // "onMetodoSelecionado"
        QT_MOC_LITERAL(65, 6),  // "metodo"
        QT_MOC_LITERAL(72, 18),  // "onRecebidoAlterado"
        QT_MOC_LITERAL(91, 5),  // "texto"
        QT_MOC_LITERAL(97, 20),  // "onConfirmarPagamento"
        QT_MOC_LITERAL(118, 16),  // "onMontanteRapido"
        QT_MOC_LITERAL(135, 5),  // "valor"
        QT_MOC_LITERAL(141, 14),  // "removerParcela"
        QT_MOC_LITERAL(156, 5)   // "index"
    },
    "PagamentoWidget",
    "pagamentoConcluido",
    "",
    "cancelar",
    "onMetodoSelecionado",
    "metodo",
    "onRecebidoAlterado",
    "texto",
    "onConfirmarPagamento",
    "onMontanteRapido",
    "valor",
    "removerParcela",
    "index"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Names here are positions in the string table, not text. The header takes 14 numbers, so the
// method rows start at 14; 7 rows of 6 numbers end at 56, where the parameter lists begin. The row
// of onMetodoSelecionado reads: name 4, one argument, parameters at 58, metatypes from 3. Signals
// come before slots, so a signal's method index is also its signal index.
Q_CONSTINIT static const uint qt_meta_data_PagamentoWidget[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       7,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       2,       // signalCount

 // signals: name, argc, parameters, tag, flags, initial metatype offsets
       1,    0,   56,    2, 0x06,    1 /* Public */,
       3,    0,   57,    2, 0x06,    2 /* Public */,

 // slots: name, argc, parameters, tag, flags, initial metatype offsets
       4,    1,   58,    2, 0x0a,    3 /* Public */,
       6,    1,   61,    2, 0x0a,    5 /* Public */,
       8,    0,   64,    2, 0x0a,    7 /* Public */,
       9,    1,   65,    2, 0x0a,    8 /* Public */,
      11,    1,   68,    2, 0x0a,   10 /* Public */,

 // signals: parameters
    QMetaType::Void,
    QMetaType::Void,

 // slots: parameters
    QMetaType::Void, QMetaType::QString,    5,
    QMetaType::Void, QMetaType::QString,    7,
    QMetaType::Void,
    QMetaType::Void, QMetaType::Double,   10,
    QMetaType::Void, QMetaType::Int,   12,

       0        // eod
};

// Chains to QWidget's meta-object, so lookups continue in the base class. The type list must keep
// the order that the metatype offsets in the number table count in: the class is entry 0, the two
// signals are 1 and 2, and onMetodoSelecionado has its return type at 3 and its argument at 4.
Q_CONSTINIT const QMetaObject PagamentoWidget::staticMetaObject = { {
    QMetaObject::SuperData::link<QWidget::staticMetaObject>(),
    qt_meta_stringdata_PagamentoWidget.offsetsAndSizes,
    qt_meta_data_PagamentoWidget,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_PagamentoWidget_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<PagamentoWidget, std::true_type>,
        // method 'pagamentoConcluido'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'cancelar'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'onMetodoSelecionado'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'onRecebidoAlterado'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'onConfirmarPagamento'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'onMontanteRapido'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<double, std::false_type>,
        // method 'removerParcela'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>
    >,
    nullptr
} };

// Serves two requests with indexes local to this class: running a method by its number, and
// finding the number of a signal from its member pointer.
void PagamentoWidget::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<PagamentoWidget *>(_o);
        (void)_t;
        switch (_id) {
        case 0: _t->pagamentoConcluido(); break;
        case 1: _t->cancelar(); break;
        // Arguments start at _a[1], since _a[0] is kept for a return value. The cast is unchecked,
        // so the caller must pass the address of a QString here.
        case 2: _t->onMetodoSelecionado((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1]))); break;
        case 3: _t->onRecebidoAlterado((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1]))); break;
        case 4: _t->onConfirmarPagamento(); break;
        case 5: _t->onMontanteRapido((*reinterpret_cast< std::add_pointer_t<double>>(_a[1]))); break;
        case 6: _t->removerParcela((*reinterpret_cast< std::add_pointer_t<int>>(_a[1]))); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        // In this request the array means something else: _a[0] is where the index goes and _a[1]
        // points to the member pointer being looked up. Without a match the result is left as it
        // was.
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (PagamentoWidget::*)();
            if (_t _q_method = &PagamentoWidget::pagamentoConcluido; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
        {
            using _t = void (PagamentoWidget::*)();
            // Both signals have the same signature, so only the comparison of the pointer values
            // tells them apart.
            if (_t _q_method = &PagamentoWidget::cancelar; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 1;
                return;
            }
        }
    }
}

const QMetaObject *PagamentoWidget::metaObject() const
{
    // A dynamic meta-object, when one is installed on the instance, takes precedence over the
    // static one.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *PagamentoWidget::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    // Class names are compared by their text, not by address; any other name is passed up to
    // QWidget, so a cast to a base class name also succeeds.
    if (!strcmp(_clname, qt_meta_stringdata_PagamentoWidget.stringdata0))
        return static_cast<void*>(this);
    return QWidget::qt_metacast(_clname);
}

int PagamentoWidget::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // The base class goes first and subtracts its own methods from the index. A negative result
    // means it has dealt with the call; otherwise what is left is local to this class.
    _id = QWidget::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 7)
            qt_static_metacall(this, _c, _id, _a);
        // Subtracted whether or not a method ran, so that a derived class can go on counting: 2
        // becomes -5, which means handled, while 9 becomes 2, the derived class's third method.
        _id -= 7;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        // An empty metatype is handed back for these methods; their types are already listed in
        // the static meta-object.
        if (_id < 7)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 7;
    }
    return _id;
}

// SIGNAL 0
void PagamentoWidget::pagamentoConcluido()
{
    // Index 0 is the signal's local position and must agree with the number table. The argument
    // array is null because the signal has neither parameters nor a return value.
    QMetaObject::activate(this, &staticMetaObject, 0, nullptr);
}

// SIGNAL 1
void PagamentoWidget::cancelar()
{
    QMetaObject::activate(this, &staticMetaObject, 1, nullptr);
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
