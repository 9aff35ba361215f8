/****************************************************************************
** Meta object code from reading C++ file 'loginwidget.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../ui/front/loginwidget.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'loginwidget.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Gives LoginWidget its Qt run-time reflection, covering one signal and four slots. The tables
// list loginSucesso as method 0 and the slots as 1 to 4, and staticMetaObject publishes them on
// top of QWidget's meta object. Emitting loginSucesso goes out through QMetaObject::activate,
// while calls by number pass through qt_metacall, where QWidget takes its own ids, and reach the
// methods in qt_static_metacall. The numbering is shared by all these parts and must change in all
// of them together.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
struct qt_meta_stringdata_LoginWidget_t {
    // Offset and length for each of 13 strings, so index n in the integer table reads entries 2n
    // and 2n + 1.
    uint offsetsAndSizes[26];
    char stringdata0[12];
    char stringdata1[13];
    char stringdata2[1];
    char stringdata3[12];
    char stringdata4[14];
    char stringdata5[11];
    char stringdata6[6];
    char stringdata7[9];
    char stringdata8[12];
    char stringdata9[12];
    char stringdata10[25];
    char stringdata11[7];
    char stringdata12[4];
};
// Adds the 26 * 4 = 104 bytes of the offset table: "loginSucesso" at 12 is stored as 116, with
// length 12.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_LoginWidget_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_LoginWidget_t qt_meta_stringdata_LoginWidget = {
    {
        QT_MOC_LITERAL(0, 11),  // "LoginWidget"
        QT_MOC_LITERAL(12, 12),  // "loginSucesso"
        QT_MOC_LITERAL(25, 0),  // ""
        QT_MOC_LITERAL(26, 11),  // "operador_id"
        QT_MOC_LITERAL(38, 13),  // "operador_nome"
        QT_MOC_LITERAL(52, 10),  // "onTeclaPin"
        QT_MOC_LITERAL(63, 5),  // "tecla"
        QT_MOC_LITERAL(69, 8),  // "onApagar"
        QT_MOC_LITERAL(78, 11),  // "onConfirmar"
        QT_MOC_LITERAL(90, 11),  // "onBioEstado"
        QT_MOC_LITERAL(102, 24),  // "BiometricManager::Estado"
        QT_MOC_LITERAL(127, 6),  // "estado"
        QT_MOC_LITERAL(134, 3)   // "msg"
    },
    "LoginWidget",
    "loginSucesso",
    "",
    "operador_id",
    "operador_nome",
    "onTeclaPin",
    "tecla",
    "onApagar",
    "onConfirmar",
    "onBioEstado",
    "BiometricManager::Estado",
    "estado",
    "msg"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Five method rows of 6 entries follow the 14 header entries, so parameters begin at 44. The
// signal takes 5 entries there, onTeclaPin 3, and the two slots without arguments 1 each, which
// puts onBioEstado at 54. Its first argument is given by name, 0x80000000 | 10, pointing at
// "BiometricManager::Estado"; the qualified name matters because the enum belongs to another
// class.
Q_CONSTINIT static const uint qt_meta_data_LoginWidget[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       5,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       1,       // signalCount

 // signals: name, argc, parameters, tag, flags, initial metatype offsets
       1,    2,   44,    2, 0x06,    1 /* Public */,

 // slots: name, argc, parameters, tag, flags, initial metatype offsets
       5,    1,   49,    2, 0x0a,    4 /* Public */,
       7,    0,   52,    2, 0x0a,    6 /* Public */,
       8,    0,   53,    2, 0x0a,    7 /* Public */,
       9,    2,   54,    2, 0x0a,    8 /* Public */,

 // signals: parameters
    QMetaType::Void, QMetaType::Int, QMetaType::QString,    3,    4,

 // slots: parameters
    QMetaType::Void, QMetaType::QString,    6,
    QMetaType::Void,
    QMetaType::Void,
    QMetaType::Void, 0x80000000 | 10, QMetaType::QString,   11,   12,

       0        // eod
};

// The metatype offsets in the method rows index this list: 1 for loginSucesso, 4 for onTeclaPin, 6
// and 7 for the slots without arguments, and 8 for onBioEstado. Each method starts with its return
// type, so even a method without arguments takes one entry.
Q_CONSTINIT const QMetaObject LoginWidget::staticMetaObject = { {
    QMetaObject::SuperData::link<QWidget::staticMetaObject>(),
    qt_meta_stringdata_LoginWidget.offsetsAndSizes,
    qt_meta_data_LoginWidget,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_LoginWidget_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<LoginWidget, std::true_type>,
        // method 'loginSucesso'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'onTeclaPin'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'onApagar'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'onConfirmar'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'onBioEstado'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<BiometricManager::Estado, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>
    >,
    nullptr
} };

void LoginWidget::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    // The static cast does no run-time check, so _o must really be a LoginWidget; qt_metacall
    // meets this by passing this.
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<LoginWidget *>(_o);
        (void)_t;
        switch (_id) {
        // Invoking id 0 emits the signal, which passes through activate and reaches the connected
        // receivers.
        case 0: _t->loginSucesso((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2]))); break;
        case 1: _t->onTeclaPin((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1]))); break;
        case 2: _t->onApagar(); break;
        case 3: _t->onConfirmar(); break;
        // Takes the same argument types as BiometricManager::estadoMudou, enum first and text
        // second, so the two signatures fit each other in a connection.
        case 4: _t->onBioEstado((*reinterpret_cast< std::add_pointer_t<BiometricManager::Estado>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2]))); break;
        // Unknown ids are ignored without any report to the caller.
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (LoginWidget::*)(int , const QString & );
            // Only the signal can be found this way; for anything else the caller's initial
            // *result stands.
            if (_t _q_method = &LoginWidget::loginSucesso; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
    }
}

const QMetaObject *LoginWidget::metaObject() const
{
    // Prefers a dynamic meta object attached to the instance, so changes made at run time stay
    // visible.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *LoginWidget::qt_metacast(const char *_clname)
{
    // Returns null for a null name, which strcmp must not be given.
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_LoginWidget.stringdata0))
        return static_cast<void*>(this);
    return QWidget::qt_metacast(_clname);
}

int LoginWidget::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QWidget::qt_metacall(_c, _id, _a);
    // Stops when QWidget or a class above it has handled the request; carrying on would subtract
    // from an id that is no longer valid.
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 5)
            qt_static_metacall(this, _c, _id, _a);
        // Moves the id past this class's five methods. Id 4 runs onBioEstado and becomes -1, and
        // id 5 becomes 0, the first method of a subclass. Adding a method requires raising this
        // number along with the limits in both branches.
        _id -= 5;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        if (_id < 5)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 5;
    }
    return _id;
}

// SIGNAL 0
void LoginWidget::loginSucesso(int _t1, const QString & _t2)
{
    // const_cast is needed because the argument array holds plain void pointers, although the text
    // is passed as a const reference. std::addressof gives the real address even for types that
    // overload the & operator.
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))), const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t2))) };
    QMetaObject::activate(this, &staticMetaObject, 0, _a);
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
