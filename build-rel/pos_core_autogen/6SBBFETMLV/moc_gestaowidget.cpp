/****************************************************************************
** Meta object code from reading C++ file 'gestaowidget.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../ui/management/gestaowidget.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'gestaowidget.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Describes GestaoWidget to Qt at run time and holds the bodies of its three signals, voltar,
// nomeLojaAtualizado and irTabelas. Emitting one calls its body, which passes the signal's local
// index, 0 to 2, to QMetaObject::activate, and Qt then calls the connected receivers. In the other
// direction, qt_metacall turns an index counted over the whole class chain into a local one, and
// qt_static_metacall emits the matching signal. The integer table, the switch, the method lookup
// and the bodies share that local index, so the order of the signals must agree in all of them.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
struct qt_meta_stringdata_GestaoWidget_t {
    uint offsetsAndSizes[12];
    char stringdata0[13];
    char stringdata1[7];
    char stringdata2[1];
    char stringdata3[19];
    char stringdata4[5];
    char stringdata5[10];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_GestaoWidget_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_GestaoWidget_t qt_meta_stringdata_GestaoWidget = {
    {
        QT_MOC_LITERAL(0, 12),  // "GestaoWidget"
        QT_MOC_LITERAL(13, 6),  // "voltar"
        QT_MOC_LITERAL(20, 0),  // ""
        QT_MOC_LITERAL(21, 18),  // "nomeLojaAtualizado"
        QT_MOC_LITERAL(40, 4),  // "nome"
        QT_MOC_LITERAL(45, 9)   // "irTabelas"
    },
    "GestaoWidget",
    "voltar",
    "",
    "nomeLojaAtualizado",
    "nome",
    "irTabelas"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Three rows of six numbers follow a header of 14, so the parameter lists start at 32. The first
// takes one place (its return type) and the second three (return type, argument type, and 4, the
// string index of the argument's name), hence the starts 32, 33 and 36.
Q_CONSTINIT static const uint qt_meta_data_GestaoWidget[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       3,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       3,       // signalCount

 // signals: name, argc, parameters, tag, flags, initial metatype offsets
       1,    0,   32,    2, 0x06,    1 /* Public */,
       3,    1,   33,    2, 0x06,    2 /* Public */,
       5,    0,   36,    2, 0x06,    4 /* Public */,

 // signals: parameters
    QMetaType::Void,
    QMetaType::Void, QMetaType::QString,    4,
    QMetaType::Void,

       0        // eod
};

// The types stand in the order that the last column of the rows counts on: the class at 0, voltar
// at 1, nomeLojaAtualizado at 2 with its argument at 3, irTabelas at 4.
Q_CONSTINIT const QMetaObject GestaoWidget::staticMetaObject = { {
    QMetaObject::SuperData::link<QWidget::staticMetaObject>(),
    qt_meta_stringdata_GestaoWidget.offsetsAndSizes,
    qt_meta_data_GestaoWidget,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_GestaoWidget_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<GestaoWidget, std::true_type>,
        // method 'voltar'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'nomeLojaAtualizado'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'irTabelas'
        QtPrivate::TypeAndForceComplete<void, std::false_type>
    >,
    nullptr
} };

void GestaoWidget::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<GestaoWidget *>(_o);
        (void)_t;
        switch (_id) {
        case 0: _t->voltar(); break;
        // The arguments start at _a[1], since _a[0] is the place of a return value.
        case 1: _t->nomeLojaAtualizado((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1]))); break;
        case 2: _t->irTabelas(); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        // Serves a connect made with a pointer to member function: finds which signal the pointer
        // in _a[1] names and writes its local index to _a[0]. With no match the result stays as
        // the caller set it.
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (GestaoWidget::*)();
            if (_t _q_method = &GestaoWidget::voltar; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
        {
            using _t = void (GestaoWidget::*)(const QString & );
            if (_t _q_method = &GestaoWidget::nomeLojaAtualizado; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 1;
                return;
            }
        }
        {
            using _t = void (GestaoWidget::*)();
            if (_t _q_method = &GestaoWidget::irTabelas; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 2;
                return;
            }
        }
    }
}

const QMetaObject *GestaoWidget::metaObject() const
{
    // The private metaObject pointer is set when the object was given a meta-object at run time,
    // which then goes before the static one.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *GestaoWidget::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_GestaoWidget.stringdata0))
        return static_cast<void*>(this);
    return QWidget::qt_metacast(_clname);
}

int GestaoWidget::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QWidget::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 3)
            qt_static_metacall(this, _c, _id, _a);
        // Takes off this class's three ids: 2 becomes -1, handled here, and 4 becomes 1, the
        // second method of a derived class.
        _id -= 3;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        if (_id < 3)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 3;
    }
    return _id;
}

// SIGNAL 0
void GestaoWidget::voltar()
{
    QMetaObject::activate(this, &staticMetaObject, 0, nullptr);
}

// SIGNAL 1
void GestaoWidget::nomeLojaAtualizado(const QString & _t1)
{
    // Passes the address of the caller's string, not a copy; _a[0] is null because the signal
    // returns nothing. For a queued connection Qt makes its own copy.
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))) };
    QMetaObject::activate(this, &staticMetaObject, 1, _a);
}

// SIGNAL 2
void GestaoWidget::irTabelas()
{
    QMetaObject::activate(this, &staticMetaObject, 2, nullptr);
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
