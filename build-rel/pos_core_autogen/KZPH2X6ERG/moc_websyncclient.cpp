/****************************************************************************
** Meta object code from reading C++ file 'websyncclient.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../sync/websyncclient.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'websyncclient.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Gives WebSyncClient its Qt run-time reflection: signal lookup, casting by class name and calls
// by number. Two constant tables describe its one signal, and staticMetaObject joins them to the
// dispatcher and to QObject's meta object. Emitting the signal packs argument addresses for
// QMetaObject::activate, while numbered calls travel from qt_metacall to qt_static_metacall. Both
// paths use local index 0, so tables, switch and emitter must agree on it.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
struct qt_meta_stringdata_WebSyncClient_t {
    uint offsetsAndSizes[10];
    char stringdata0[14];
    char stringdata1[23];
    char stringdata2[1];
    char stringdata3[3];
    char stringdata4[9];
};
// Stored offsets count from the start of the struct, so the 40 bytes of the offset table are
// added: the signal name at 14 is stored as 54, with length 22.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_WebSyncClient_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_WebSyncClient_t qt_meta_stringdata_WebSyncClient = {
    {
        QT_MOC_LITERAL(0, 13),  // "WebSyncClient"
        QT_MOC_LITERAL(14, 22),  // "sincronizacaoConcluida"
        QT_MOC_LITERAL(37, 0),  // ""
        QT_MOC_LITERAL(38, 2),  // "ok"
        QT_MOC_LITERAL(41, 8)   // "mensagem"
    },
    "WebSyncClient",
    "sincronizacaoConcluida",
    "",
    "ok",
    "mensagem"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Rows refer to each other by position. The header fills 14 entries, so the method row starts at
// 14; it is 6 entries long, which puts its parameters at 20. Those hold the return type, two
// argument types, then name indexes 3 and 4.
Q_CONSTINIT static const uint qt_meta_data_WebSyncClient[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       1,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       1,       // signalCount

 // signals: name, argc, parameters, tag, flags, initial metatype offsets
       1,    2,   20,    2, 0x06,    1 /* Public */,

 // signals: parameters
    QMetaType::Void, QMetaType::Bool, QMetaType::QString,    3,    4,

       0        // eod
};

// The type list must keep this order: the class is entry 0, and the signal's metatype offset 1
// points at its return type, followed by bool and QString.
Q_CONSTINIT const QMetaObject WebSyncClient::staticMetaObject = { {
    QMetaObject::SuperData::link<QObject::staticMetaObject>(),
    qt_meta_stringdata_WebSyncClient.offsetsAndSizes,
    qt_meta_data_WebSyncClient,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_WebSyncClient_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<WebSyncClient, std::true_type>,
        // method 'sincronizacaoConcluida'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<bool, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>
    >,
    nullptr
} };

void WebSyncClient::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<WebSyncClient *>(_o);
        (void)_t;
        switch (_id) {
        case 0: _t->sincronizacaoConcluida((*reinterpret_cast< std::add_pointer_t<bool>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2]))); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (WebSyncClient::*)(bool , const QString & );
            // Finds the index of a signal given as a member pointer. Without a match, *result
            // keeps the value the caller put there.
            if (_t _q_method = &WebSyncClient::sincronizacaoConcluida; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
    }
}

const QMetaObject *WebSyncClient::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *WebSyncClient::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_WebSyncClient.stringdata0))
        return static_cast<void*>(this);
    return QObject::qt_metacast(_clname);
}

int WebSyncClient::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // The base class takes its own ids first and returns the rest renumbered from 0; a negative
    // result means the call is already dealt with.
    _id = QObject::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 1)
            qt_static_metacall(this, _c, _id, _a);
        _id -= 1;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        if (_id < 1)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 1;
    }
    return _id;
}

// SIGNAL 0
void WebSyncClient::sincronizacaoConcluida(bool _t1, const QString & _t2)
{
    // Slot 0 is for a return value and stays null because the signal returns void; arguments start
    // at slot 1, as the dispatcher expects.
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))), const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t2))) };
    QMetaObject::activate(this, &staticMetaObject, 0, _a);
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
