/****************************************************************************
** Meta object code from reading C++ file 'comandawidget.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../ui/front/comandawidget.h"
#include <QtCore/qmetatype.h>
#include <QtCore/QList>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'comandawidget.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Gives ComandaWidget its Qt run-time reflection, covering four signals and five slots. Local
// indexes 0 to 3 are the signals and 4 to 8 the slots, and the tables, dispatcher and emitters all
// rely on that numbering. Emitting a signal sends its index and argument addresses to
// QMetaObject::activate; calls by number arrive in qt_metacall, which lets QWidget take its share
// before qt_static_metacall runs the method. Unlike built-in types, ItemComanda lists, int lists
// and Artigo also need their metatypes supplied on request, which the dispatcher does as well.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
// Holds the offset table and the names in one block, so a name is found by adding its offset to
// the block's start address. The order of the arrays must match the order of the initialisers.
struct qt_meta_stringdata_ComandaWidget_t {
    uint offsetsAndSizes[44];
    char stringdata0[14];
    char stringdata1[13];
    char stringdata2[1];
    char stringdata3[8];
    char stringdata4[9];
    char stringdata5[19];
    char stringdata6[6];
    char stringdata7[6];
    char stringdata8[11];
    char stringdata9[13];
    char stringdata10[9];
    char stringdata11[8];
    char stringdata12[16];
    char stringdata13[15];
    char stringdata14[11];
    char stringdata15[13];
    char stringdata16[16];
    char stringdata17[7];
    char stringdata18[7];
    char stringdata19[13];
    char stringdata20[4];
    char stringdata21[8];
};
// With 22 strings the offset table takes 44 * 4 = 176 bytes, so "voltarPedido" at 14 is stored as
// 190. The length excludes the terminating zero, which is why the next name starts at 14 + 12 + 1
// = 27.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_ComandaWidget_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_ComandaWidget_t qt_meta_stringdata_ComandaWidget = {
    {
        QT_MOC_LITERAL(0, 13),  // "ComandaWidget"
        QT_MOC_LITERAL(14, 12),  // "voltarPedido"
        QT_MOC_LITERAL(27, 0),  // ""
        QT_MOC_LITERAL(28, 7),  // "irPagar"
        QT_MOC_LITERAL(36, 8),  // "conta_id"
        QT_MOC_LITERAL(45, 18),  // "QList<ItemComanda>"
        QT_MOC_LITERAL(64, 5),  // "itens"
        QT_MOC_LITERAL(70, 5),  // "total"
        QT_MOC_LITERAL(76, 10),  // "QList<int>"
        QT_MOC_LITERAL(87, 12),  // "consulta_ids"
        QT_MOC_LITERAL(100, 8),  // "irGestao"
        QT_MOC_LITERAL(109, 7),  // "irCaixa"
        QT_MOC_LITERAL(117, 15),  // "mostrarFamilias"
        QT_MOC_LITERAL(133, 14),  // "mostrarArtigos"
        QT_MOC_LITERAL(148, 10),  // "familia_id"
        QT_MOC_LITERAL(159, 12),  // "familia_nome"
        QT_MOC_LITERAL(172, 15),  // "adicionarArtigo"
        QT_MOC_LITERAL(188, 6),  // "Artigo"
        QT_MOC_LITERAL(195, 6),  // "artigo"
        QT_MOC_LITERAL(202, 12),  // "removerLinha"
        QT_MOC_LITERAL(215, 3),  // "row"
        QT_MOC_LITERAL(219, 7)   // "onPagar"
    },
    "ComandaWidget",
    "voltarPedido",
    "",
    "irPagar",
    "conta_id",
    "QList<ItemComanda>",
    "itens",
    "total",
    "QList<int>",
    "consulta_ids",
    "irGestao",
    "irCaixa",
    "mostrarFamilias",
    "mostrarArtigos",
    "familia_id",
    "familia_nome",
    "adicionarArtigo",
    "Artigo",
    "artigo",
    "removerLinha",
    "row",
    "onPagar"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// The header gives 9 methods starting at entry 14; at 6 entries each they end at 68, where the
// first parameter row begins. A parameter row has one entry for the return type and two per
// argument, so irPagar with 4 arguments takes 9 entries, from 69 to 77, and irGestao starts at 78.
// Signals must come first, because the signal count of 4 says that methods 0 to 3 are the signals.
// Flags 0x06 mean a public signal, 0x0a a public slot.
Q_CONSTINIT static const uint qt_meta_data_ComandaWidget[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       9,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       4,       // signalCount

 // signals: name, argc, parameters, tag, flags, initial metatype offsets
       1,    0,   68,    2, 0x06,    1 /* Public */,
       3,    4,   69,    2, 0x06,    2 /* Public */,
      10,    0,   78,    2, 0x06,    7 /* Public */,
      11,    0,   79,    2, 0x06,    8 /* Public */,

 // slots: name, argc, parameters, tag, flags, initial metatype offsets
      12,    0,   80,    2, 0x0a,    9 /* Public */,
      13,    2,   81,    2, 0x0a,   10 /* Public */,
      16,    1,   86,    2, 0x0a,   13 /* Public */,
      19,    1,   89,    2, 0x0a,   15 /* Public */,
      21,    0,   92,    2, 0x0a,   17 /* Public */,

 // signals: parameters
    QMetaType::Void,
    QMetaType::Void, QMetaType::Int, 0x80000000 | 5, QMetaType::Double, 0x80000000 | 8,    4,    6,    7,    9,
    QMetaType::Void,
    QMetaType::Void,

 // slots: parameters
    QMetaType::Void,
    QMetaType::Void, QMetaType::Int, QMetaType::QString,   14,   15,
    QMetaType::Void, 0x80000000 | 17,   18,
    QMetaType::Void, QMetaType::Int,   20,
    QMetaType::Void,

       0        // eod
};

// The type list holds 18 entries: the class, then for each method its return type and arguments.
// The last column of each method row points into it, for example 2 for irPagar, whose five entries
// run from 2 to 6, so irGestao begins at 7. Reordering the list without those offsets would attach
// wrong types to the methods.
Q_CONSTINIT const QMetaObject ComandaWidget::staticMetaObject = { {
    QMetaObject::SuperData::link<QWidget::staticMetaObject>(),
    qt_meta_stringdata_ComandaWidget.offsetsAndSizes,
    qt_meta_data_ComandaWidget,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_ComandaWidget_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<ComandaWidget, std::true_type>,
        // method 'voltarPedido'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'irPagar'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<QList<ItemComanda>, std::false_type>,
        QtPrivate::TypeAndForceComplete<double, std::false_type>,
        QtPrivate::TypeAndForceComplete<QList<int>, std::false_type>,
        // method 'irGestao'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'irCaixa'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'mostrarFamilias'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'mostrarArtigos'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<QString, std::false_type>,
        // method 'adicionarArtigo'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<Artigo, std::false_type>,
        // method 'removerLinha'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'onPagar'
        QtPrivate::TypeAndForceComplete<void, std::false_type>
    >,
    nullptr
} };

// Handles three kinds of request for one local method id: running the method, naming the metatype
// of an argument, and finding the index of a signal. Ids here start at 0 for this class, so the
// inherited ones must have been removed beforehand, as qt_metacall does.
void ComandaWidget::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<ComandaWidget *>(_o);
        (void)_t;
        switch (_id) {
        case 0: _t->voltarPedido(); break;
        // Arguments start at _a[1], since _a[0] is kept for a return value. The lists are passed
        // by value, so the method gets its own QList objects, which share their data until one
        // side changes it.
        case 1: _t->irPagar((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QList<ItemComanda>>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<double>>(_a[3])),(*reinterpret_cast< std::add_pointer_t<QList<int>>>(_a[4]))); break;
        case 2: _t->irGestao(); break;
        case 3: _t->irCaixa(); break;
        // From here on the cases are slots, which run the widget's own code; cases 0 to 3 emit
        // signals instead.
        case 4: _t->mostrarFamilias(); break;
        case 5: _t->mostrarArtigos((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2]))); break;
        case 6: _t->adicionarArtigo((*reinterpret_cast< std::add_pointer_t<Artigo>>(_a[1]))); break;
        case 7: _t->removerLinha((*reinterpret_cast< std::add_pointer_t<int>>(_a[1]))); break;
        case 8: _t->onPagar(); break;
        default: ;
        }
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        switch (_id) {
        // A method without custom argument types answers with an invalid QMetaType, so the caller
        // always finds a defined value in _a[0].
        default: *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType(); break;
        case 1:
            // _a[1] points to the argument number, counted from 0. For irPagar, 1 is the item list
            // and 3 the list of ints; 0 and 2 are int and double, which need no registration and
            // take the default.
            switch (*reinterpret_cast<int*>(_a[1])) {
            default: *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType(); break;
            case 1:
                *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType::fromType< QList<ItemComanda> >(); break;
            case 3:
                *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType::fromType< QList<int> >(); break;
            }
            break;
        case 6:
            switch (*reinterpret_cast<int*>(_a[1])) {
            default: *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType(); break;
            // The sole argument of adicionarArtigo. QMetaType::fromType needs the full definition
            // of Artigo at this point.
            case 0:
                *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType::fromType< Artigo >(); break;
            }
            break;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        // Lookup by member pointer covers the four signals only; a pointer to a slot matches
        // nothing and leaves *result unchanged.
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (ComandaWidget::*)();
            if (_t _q_method = &ComandaWidget::voltarPedido; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
        {
            using _t = void (ComandaWidget::*)(int , QList<ItemComanda> , double , QList<int> );
            if (_t _q_method = &ComandaWidget::irPagar; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 1;
                return;
            }
        }
        {
            using _t = void (ComandaWidget::*)();
            // Shares its pointer type with voltarPedido and irCaixa, so the type can't tell them
            // apart and the comparison of values decides.
            if (_t _q_method = &ComandaWidget::irGestao; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 2;
                return;
            }
        }
        {
            using _t = void (ComandaWidget::*)();
            if (_t _q_method = &ComandaWidget::irCaixa; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 3;
                return;
            }
        }
    }
}

const QMetaObject *ComandaWidget::metaObject() const
{
    // Returns the instance's dynamic meta object if there is one, otherwise the table defined
    // above.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *ComandaWidget::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    // Compares with the name stored in the string block, so the match is exact and case-sensitive.
    if (!strcmp(_clname, qt_meta_stringdata_ComandaWidget.stringdata0))
        return static_cast<void*>(this);
    return QWidget::qt_metacast(_clname);
}

int ComandaWidget::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // Must run first: incoming ids count through the whole inheritance chain, and QWidget's result
    // is the id relative to this class.
    _id = QWidget::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        // Larger ids belong to a subclass and are only reduced by 9. For example, 8 runs onPagar
        // and becomes -1, while 10 runs nothing here and is returned as 1.
        if (_id < 9)
            qt_static_metacall(this, _c, _id, _a);
        _id -= 9;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        // Goes to the dispatcher too, because irPagar and adicionarArtigo have argument types to
        // report.
        if (_id < 9)
            qt_static_metacall(this, _c, _id, _a);
        _id -= 9;
    }
    return _id;
}

// SIGNAL 0
void ComandaWidget::voltarPedido()
{
    // With no arguments and no return value there is nothing to pack, so a null array is enough.
    QMetaObject::activate(this, &staticMetaObject, 0, nullptr);
}

// SIGNAL 1
void ComandaWidget::irPagar(int _t1, QList<ItemComanda> _t2, double _t3, QList<int> _t4)
{
    // Points at this function's own copies of the lists, which live until activate returns.
    // Directly connected slots read them in place; queued connections have Qt copy them, which is
    // where the metatypes come in.
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))), const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t2))), const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t3))), const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t4))) };
    QMetaObject::activate(this, &staticMetaObject, 1, _a);
}

// SIGNAL 2
void ComandaWidget::irGestao()
{
    QMetaObject::activate(this, &staticMetaObject, 2, nullptr);
}

// SIGNAL 3
void ComandaWidget::irCaixa()
{
    // The index 3 makes this the last signal; slots start at the next one.
    QMetaObject::activate(this, &staticMetaObject, 3, nullptr);
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
