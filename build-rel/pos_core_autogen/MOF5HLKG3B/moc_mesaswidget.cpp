/****************************************************************************
** Meta object code from reading C++ file 'mesaswidget.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../ui/front/mesaswidget.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'mesaswidget.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Gives MesasWidget its run-time type data and the bodies of its three signals. Emitting a signal
// packs pointers to its arguments and passes them with the signal's index to
// QMetaObject::activate, which reaches the connected receivers. Calls by number go the other way,
// through qt_metacall and qt_static_metacall to the member function. Signals hold ids 0 to 2 and
// the slot onMesaClicada holds 3; the tables, the dispatcher and the signal bodies must agree on
// these numbers.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
struct qt_meta_stringdata_MesasWidget_t {
    // Eight strings with an offset and a length each; 16 uints occupy 64 bytes ahead of the text.
    uint offsetsAndSizes[16];
    char stringdata0[12];
    char stringdata1[16];
    char stringdata2[1];
    // Strings 3 and 4 name the parameters of both mesaSelecionada and onMesaClicada, so they are
    // stored once.
    char stringdata3[8];
    char stringdata4[10];
    char stringdata5[9];
    char stringdata6[8];
    char stringdata7[14];
};
// Adds the 64 bytes of the offset table: "onMesaClicada" at text position 64 is found at byte 128
// of the struct.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_MesasWidget_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_MesasWidget_t qt_meta_stringdata_MesasWidget = {
    {
        QT_MOC_LITERAL(0, 11),  // "MesasWidget"
        QT_MOC_LITERAL(12, 15),  // "mesaSelecionada"
        QT_MOC_LITERAL(28, 0),  // ""
        QT_MOC_LITERAL(29, 7),  // "mesa_id"
        QT_MOC_LITERAL(37, 9),  // "mesa_nome"
        QT_MOC_LITERAL(47, 8),  // "irGestao"
        QT_MOC_LITERAL(56, 7),  // "irCaixa"
        QT_MOC_LITERAL(64, 13)   // "onMesaClicada"
    },
    "MesasWidget",
    "mesaSelecionada",
    "",
    "mesa_id",
    "mesa_nome",
    "irGestao",
    "irCaixa",
    "onMesaClicada"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Four rows of six after the 14 header entries put the parameter data at 14 + 24 = 38. Signals
// must come before slots, since signalCount says that the first three rows are the signals. Flags
// combine access and kind: 0x06 is public 0x02 plus signal 0x04, and 0x0a is public plus slot
// 0x08.
Q_CONSTINIT static const uint qt_meta_data_MesasWidget[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       4,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       3,       // signalCount

 // signals: name, argc, parameters, tag, flags, initial metatype offsets
       1,    2,   38,    2, 0x06,    1 /* Public */,
       5,    0,   43,    2, 0x06,    4 /* Public */,
       6,    0,   44,    2, 0x06,    5 /* Public */,

 // slots: name, argc, parameters, tag, flags, initial metatype offsets
       7,    2,   45,    2, 0x0a,    6 /* Public */,

 // signals: parameters
    QMetaType::Void, QMetaType::Int, QMetaType::QString,    3,    4,
    QMetaType::Void,
    QMetaType::Void,

 // slots: parameters
    QMetaType::Void, QMetaType::Int, QMetaType::QString,    3,    4,

       0        // eod
};

// The type list follows the row order with the class at 0. onMesaClicada starts at 6, so its void,
// int and QString are entries 6, 7 and 8.
Q_CONSTINIT const QMetaObject MesasWidget::staticMetaObject = { {
    QMetaObject::SuperData::link<QWidget::staticMetaObject>(),
    qt_meta_stringdata_MesasWidget.offsetsAndSizes,
    qt_meta_data_MesasWidget,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_MesasWidget_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<MesasWidget, std::true_type>,
        // method 'mesaSelecionada'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<QString, std::false_type>,
        // method 'irGestao'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'irCaixa'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'onMesaClicada'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<QString, std::false_type>
    >,
    nullptr
} };

void MesasWidget::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<MesasWidget *>(_o);
        (void)_t;
        switch (_id) {
        // Invoking a signal by id emits it, because its member function is the emitting body at
        // the end.
        case 0: _t->mesaSelecionada((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2]))); break;
        case 1: _t->irGestao(); break;
        case 2: _t->irCaixa(); break;
        // The QString parameter is taken by value, so the slot works on a copy of the caller's
        // string.
        case 3: _t->onMesaClicada((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2]))); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        // Used for connections made with member function pointers: _a[1] holds the pointer and
        // _a[0] receives the index. Without a match the result keeps the value the caller gave it,
        // and slots are not listed.
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (MesasWidget::*)(int , QString );
            if (_t _q_method = &MesasWidget::mesaSelecionada; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
        {
            using _t = void (MesasWidget::*)();
            // irGestao and irCaixa have the same pointer type, so it is the comparison of values
            // that tells index 1 from index 2.
            if (_t _q_method = &MesasWidget::irGestao; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 1;
                return;
            }
        }
        {
            using _t = void (MesasWidget::*)();
            if (_t _q_method = &MesasWidget::irCaixa; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 2;
                return;
            }
        }
    }
}

const QMetaObject *MesasWidget::metaObject() const
{
    // Prefers a dynamic meta object if this instance has one.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *MesasWidget::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_MesasWidget.stringdata0))
        return static_cast<void*>(this);
    return QWidget::qt_metacast(_clname);
}

int MesasWidget::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // QWidget consumes its own ids first, leaving 0 to 3 for this class or a negative value when
    // it handled the call.
    _id = QWidget::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 4)
            qt_static_metacall(this, _c, _id, _a);
        _id -= 4;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        // The argument types all have built-in ids, so an invalid QMetaType is written at once,
        // without asking the dispatcher.
        if (_id < 4)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 4;
    }
    return _id;
}

// SIGNAL 0
void MesasWidget::mesaSelecionada(int _t1, QString _t2)
{
    // Slot 0 is null because the signal returns nothing. The other two point at the parameters
    // themselves, which stay alive until activate returns.
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))), const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t2))) };
    // The 0 is the signal's position within this class, not within the whole hierarchy.
    QMetaObject::activate(this, &staticMetaObject, 0, _a);
}

// SIGNAL 1
void MesasWidget::irGestao()
{
    // No arguments and no return value, hence no pointer array.
    QMetaObject::activate(this, &staticMetaObject, 1, nullptr);
}

// SIGNAL 2
void MesasWidget::irCaixa()
{
    QMetaObject::activate(this, &staticMetaObject, 2, nullptr);
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
