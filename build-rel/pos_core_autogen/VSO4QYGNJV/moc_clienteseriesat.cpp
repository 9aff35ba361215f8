/****************************************************************************
** Meta object code from reading C++ file 'clienteseriesat.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../sales/clienteseriesat.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'clienteseriesat.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Connects ATSeriesWebService to Qt's run-time type system, so that its two invokable methods can
// be found by name and called through untyped argument arrays. A string table feeds an integer
// table, and staticMetaObject ties both to the C++ types and to the dispatcher. A call by index
// enters qt_metacall, which lets QObject take its own indexes first and then passes the rest to
// qt_static_metacall, where the arguments are cast back to their types. The tables and the
// dispatcher share the same method numbering, 0 and 1, so they must change together with the class
// declaration.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
// Holds the names in one contiguous block. The char arrays need no alignment padding, so each
// string starts right where the previous one ends, which the hand-computed offsets below depend
// on.
struct qt_meta_stringdata_ATSeriesWebService_t {
    // Two entries per string, offset then length, so 20 strings need 40 values.
    uint offsetsAndSizes[40];
    // Each array has room for the terminating zero: the 18-character class name takes 19 bytes, so
    // the next string starts at 19.
    char stringdata0[19];
    char stringdata1[17];
    // The empty string, which the method table refers to as index 2 for the tag of both methods.
    char stringdata2[1];
    char stringdata3[9];
    char stringdata4[17];
    char stringdata5[9];
    char stringdata6[15];
    char stringdata7[12];
    char stringdata8[22];
    char stringdata9[6];
    char stringdata10[10];
    char stringdata11[10];
    char stringdata12[8];
    char stringdata13[14];
    char stringdata14[24];
    char stringdata15[15];
    char stringdata16[18];
    char stringdata17[17];
    char stringdata18[11];
    char stringdata19[9];
};
// Expands to two initializers, offset and length. The offset counts from the start of the struct,
// so the size of the leading table is added: with a 4-byte uint that is 160, and the string at 19
// is found at byte 179. The length leaves out the terminating zero.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_ATSeriesWebService_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_ATSeriesWebService_t qt_meta_stringdata_ATSeriesWebService = {
    {
        QT_MOC_LITERAL(0, 18),  // "ATSeriesWebService"
        QT_MOC_LITERAL(19, 16),  // "registarSerieQml"
        QT_MOC_LITERAL(36, 0),  // ""
        QT_MOC_LITERAL(37, 8),  // "ambiente"
        QT_MOC_LITERAL(46, 16),  // "nifSubutilizador"
        QT_MOC_LITERAL(63, 8),  // "password"
        QT_MOC_LITERAL(72, 14),  // "caminhoCertPfx"
        QT_MOC_LITERAL(87, 11),  // "passwordPfx"
        QT_MOC_LITERAL(99, 21),  // "caminhoChavePublicaAT"
        QT_MOC_LITERAL(121, 5),  // "serie"
        QT_MOC_LITERAL(127, 9),  // "tipoSerie"
        QT_MOC_LITERAL(137, 9),  // "classeDoc"
        QT_MOC_LITERAL(147, 7),  // "tipoDoc"
        QT_MOC_LITERAL(155, 13),  // "numInicialSeq"
        QT_MOC_LITERAL(169, 23),  // "dataInicioPrevUtilizIso"
        QT_MOC_LITERAL(193, 14),  // "numCertSWFatur"
        QT_MOC_LITERAL(208, 17),  // "meioProcessamento"
        QT_MOC_LITERAL(226, 16),  // "decifrarPassword"
        QT_MOC_LITERAL(243, 10),  // "cifradoB64"
        QT_MOC_LITERAL(254, 8)   // "chaveB64"
    },
    "ATSeriesWebService",
    "registarSerieQml",
    "",
    "ambiente",
    "nifSubutilizador",
    "password",
    "caminhoCertPfx",
    "passwordPfx",
    "caminhoChavePublicaAT",
    "serie",
    "tipoSerie",
    "classeDoc",
    "tipoDoc",
    "numInicialSeq",
    "dataInicioPrevUtilizIso",
    "numCertSWFatur",
    "meioProcessamento",
    "decifrarPassword",
    "cifradoB64",
    "chaveB64"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Integer description of the class, whose names are indexes into the string table. The header
// takes 14 values, so methods start at 14; two rows of six values end at 26, where the parameters
// begin. The first method uses 1 return type, 14 argument types and 14 name indexes, 29 values in
// all, so the second one starts at 55. The last column indexes the metatype list: entry 0 is the
// class itself, the first method takes 1 to 15, and the second begins at 16.
Q_CONSTINIT static const uint qt_meta_data_ATSeriesWebService[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       2,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       0,       // signalCount

 // methods: name, argc, parameters, tag, flags, initial metatype offsets
       1,   14,   26,    2, 0x02,    1 /* Public */,
      17,    2,   55,    2, 0x02,   16 /* Public */,

 // methods: parameters
    QMetaType::QVariantMap, QMetaType::QString, QMetaType::QString, QMetaType::QString, QMetaType::QString, QMetaType::QString, QMetaType::QString, QMetaType::QString, QMetaType::QString, QMetaType::QString, QMetaType::QString, QMetaType::Int, QMetaType::QString, QMetaType::Int, QMetaType::QString,    3,    4,    5,    6,    7,    8,    9,   10,   11,   12,   13,   14,   15,   16,
    QMetaType::QString, QMetaType::QString, QMetaType::QString,   18,   19,

       0        // eod
};

// Links to QObject's meta-object so that lookups continue in the base class. The type list must
// keep the order used by the metatype offsets: the class, then for each method its return type
// followed by its arguments, 19 entries here. Only the class entry passes true_type, which
// requires a complete type.
Q_CONSTINIT const QMetaObject ATSeriesWebService::staticMetaObject = { {
    QMetaObject::SuperData::link<QObject::staticMetaObject>(),
    qt_meta_stringdata_ATSeriesWebService.offsetsAndSizes,
    qt_meta_data_ATSeriesWebService,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_ATSeriesWebService_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<ATSeriesWebService, std::true_type>,
        // method 'registarSerieQml'
        QtPrivate::TypeAndForceComplete<QVariantMap, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'decifrarPassword'
        QtPrivate::TypeAndForceComplete<QString, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>
    >,
    nullptr
} };

// Turns an untyped call into a real one. _id is local to this class, and _a[0] is the slot for the
// result while the arguments start at _a[1]. The pointers are cast without any check, so the
// caller must supply exactly the types declared in the tables.
void ATSeriesWebService::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        // An unchecked cast: _o has to be an ATSeriesWebService.
        auto *_t = static_cast<ATSeriesWebService *>(_o);
        (void)_t;
        switch (_id) {
        // Arguments 11 and 13 are read as int and the other twelve as QString, matching the
        // parameter row of this method.
        case 0: { QVariantMap _r = _t->registarSerieQml((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[3])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[4])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[5])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[6])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[7])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[8])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[9])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[10])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[11])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[12])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[13])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[14])));
            // A null _a[0] means the caller doesn't want the result; the method has still run, and
            // its return value is dropped.
            if (_a[0]) *reinterpret_cast< QVariantMap*>(_a[0]) = std::move(_r); }  break;
        case 1: { QString _r = _t->decifrarPassword((*reinterpret_cast< std::add_pointer_t<QString>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2])));
            if (_a[0]) *reinterpret_cast< QString*>(_a[0]) = std::move(_r); }  break;
        // Other indexes are ignored, leaving _a untouched.
        default: ;
        }
    }
}

// Prefers a dynamic meta-object when one has been attached to this instance, as QML can do, and
// otherwise returns the static one.
const QMetaObject *ATSeriesWebService::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

// Casts by class name, trying this class first and then handing the name up to QObject. The result
// is null when nothing in the chain matches.
void *ATSeriesWebService::qt_metacast(const char *_clname)
{
    // Must come before strcmp, which can't take a null pointer.
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_ATSeriesWebService.stringdata0))
        return static_cast<void*>(this);
    return QObject::qt_metacast(_clname);
}

// Each class in the inheritance chain handles its own range of indexes and subtracts its count
// before passing the remainder on. A negative result means the call has been dealt with; zero or
// more is the index left for a derived class.
int ATSeriesWebService::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // The base class goes first, so from here on _id is relative to this class.
    _id = QObject::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 2)
            qt_static_metacall(this, _c, _id, _a);
        // Subtracted even when nothing was invoked: local index 1 runs decifrarPassword and
        // returns -1, while 3 runs nothing here and returns 1 for a subclass.
        _id -= 2;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        // Answers with an invalid QMetaType, meaning that no argument type is offered for
        // registration through this call.
        if (_id < 2)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 2;
    }
    return _id;
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
