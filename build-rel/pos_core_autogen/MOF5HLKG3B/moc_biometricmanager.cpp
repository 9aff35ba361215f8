/****************************************************************************
** Meta object code from reading C++ file 'biometricmanager.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../ui/front/biometricmanager.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'biometricmanager.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Gives BiometricManager its Qt run-time reflection, covering two signals and the Estado enum. The
// integer table refers to names by string index and to its own rows by position, and
// staticMetaObject publishes both tables with the argument types. An emitted signal leaves through
// QMetaObject::activate with a local index, and a call by number comes back through qt_metacall
// and qt_static_metacall with that same index. The order of the signals, 0 for estadoMudou and 1
// for impressaoDetectada, is thus shared by tables, dispatcher and emitters.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
struct qt_meta_stringdata_BiometricManager_t {
    // Two numbers per string, offset and length, for 16 strings.
    uint offsetsAndSizes[32];
    char stringdata0[17];
    char stringdata1[12];
    // The empty string still needs one byte for its terminator, which is why the next string
    // starts at 30 and not at 29.
    char stringdata2[1];
    char stringdata3[25];
    char stringdata4[7];
    char stringdata5[9];
    char stringdata6[19];
    char stringdata7[14];
    char stringdata8[5];
    char stringdata9[7];
    char stringdata10[8];
    char stringdata11[9];
    char stringdata12[6];
    char stringdata13[8];
    char stringdata14[12];
    char stringdata15[14];
};
// The offset table takes 32 * 4 = 128 bytes, so "estadoMudou" at 17 is stored as 145. Changing the
// number of strings shifts every stored offset, which sizeof takes care of.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_BiometricManager_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_BiometricManager_t qt_meta_stringdata_BiometricManager = {
    {
        QT_MOC_LITERAL(0, 16),  // "BiometricManager"
        QT_MOC_LITERAL(17, 11),  // "estadoMudou"
        QT_MOC_LITERAL(29, 0),  // ""
        QT_MOC_LITERAL(30, 24),  // "BiometricManager::Estado"
        QT_MOC_LITERAL(55, 6),  // "estado"
        QT_MOC_LITERAL(62, 8),  // "mensagem"
        QT_MOC_LITERAL(71, 18),  // "impressaoDetectada"
        QT_MOC_LITERAL(90, 13),  // "utilizador_id"
        QT_MOC_LITERAL(104, 4),  // "nome"
        QT_MOC_LITERAL(109, 6),  // "Estado"
        QT_MOC_LITERAL(116, 7),  // "Inativo"
        QT_MOC_LITERAL(124, 8),  // "Aguardar"
        QT_MOC_LITERAL(133, 5),  // "Lendo"
        QT_MOC_LITERAL(139, 7),  // "Sucesso"
        QT_MOC_LITERAL(147, 11),  // "ErroLeitura"
        QT_MOC_LITERAL(159, 13)   // "NaoDisponivel"
    },
    "BiometricManager",
    "estadoMudou",
    "",
    "BiometricManager::Estado",
    "estado",
    "mensagem",
    "impressaoDetectada",
    "utilizador_id",
    "nome",
    "Estado",
    "Inativo",
    "Aguardar",
    "Lendo",
    "Sucesso",
    "ErroLeitura",
    "NaoDisponivel"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Positions add up as follows: 14 header entries, two method rows of 6 reach 26, two parameter
// rows of 5 reach 36, and the enum row of 5 reaches 41, where the key and value pairs begin.
// Adding a row moves everything behind it, so the positions in the header and rows have to move
// too. The bit 0x80000000 marks a type given by name: 0x80000000 | 3 refers to string 3,
// "BiometricManager::Estado", whereas QString and int use built-in type ids.
Q_CONSTINIT static const uint qt_meta_data_BiometricManager[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       2,   14, // methods
       0,    0, // properties
       1,   36, // enums/sets
       0,    0, // constructors
       0,       // flags
       2,       // signalCount

 // signals: name, argc, parameters, tag, flags, initial metatype offsets
       1,    2,   26,    2, 0x06,    1 /* Public */,
       6,    2,   31,    2, 0x06,    4 /* Public */,

 // signals: parameters
    QMetaType::Void, 0x80000000 | 3, QMetaType::QString,    4,    5,
    QMetaType::Void, QMetaType::Int, QMetaType::QString,    7,    8,

 // enums: name, alias, flags, count, data
       9,    9, 0x0,    6,   41,

 // enum data: key, value
      10, uint(BiometricManager::Inativo),
      11, uint(BiometricManager::Aguardar),
      12, uint(BiometricManager::Lendo),
      13, uint(BiometricManager::Sucesso),
      14, uint(BiometricManager::ErroLeitura),
      15, uint(BiometricManager::NaoDisponivel),

       0        // eod
};

// Entry 0 of the type list is the class, entries 1 to 3 belong to estadoMudou and 4 to 6 to
// impressaoDetectada, matching the metatype offsets 1 and 4 in the integer table. The
// std::true_type on the class demands a complete type; the signal types are allowed to be
// incomplete.
Q_CONSTINIT const QMetaObject BiometricManager::staticMetaObject = { {
    QMetaObject::SuperData::link<QObject::staticMetaObject>(),
    qt_meta_stringdata_BiometricManager.offsetsAndSizes,
    qt_meta_data_BiometricManager,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_BiometricManager_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<BiometricManager, std::true_type>,
        // method 'estadoMudou'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<BiometricManager::Estado, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>,
        // method 'impressaoDetectada'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<const QString &, std::false_type>
    >,
    nullptr
} };

// Serves two unrelated requests, and the layout of _a depends on which one it is: argument
// addresses for an invocation, a result pointer and a member pointer for a lookup. Only the
// invocation uses _o.
void BiometricManager::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<BiometricManager *>(_o);
        (void)_t;
        switch (_id) {
        // Each slot holds an address, so it is cast to a pointer to the parameter type and
        // dereferenced. A caller that supplies another type gets undefined behaviour, since
        // nothing is checked here.
        case 0: _t->estadoMudou((*reinterpret_cast< std::add_pointer_t<BiometricManager::Estado>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2]))); break;
        case 1: _t->impressaoDetectada((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<QString>>(_a[2]))); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (BiometricManager::*)(BiometricManager::Estado , const QString & );
            // The cast assumes the caller's member pointer has the type _t; the comparison then
            // tells whether it names this signal.
            if (_t _q_method = &BiometricManager::estadoMudou; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
        {
            using _t = void (BiometricManager::*)(int , const QString & );
            if (_t _q_method = &BiometricManager::impressaoDetectada; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 1;
                return;
            }
        }
    }
}

const QMetaObject *BiometricManager::metaObject() const
{
    // A dynamic meta object installed on the instance wins over the static one.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *BiometricManager::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_BiometricManager.stringdata0))
        return static_cast<void*>(this);
    // Names other than this class go to QObject, which returns null if nothing matches there
    // either.
    return QObject::qt_metacast(_clname);
}

int BiometricManager::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // QObject handles its own methods and subtracts their count, so the id that comes back is
    // local to this class.
    _id = QObject::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 2)
            qt_static_metacall(this, _c, _id, _a);
        // Subtracting the method count even after a call makes handled ids negative: 1 becomes -1,
        // which tells subclasses to stop. An id of 3 becomes 1, the second method of the next
        // subclass.
        _id -= 2;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        // Writes an invalid QMetaType, meaning there is no argument type to register through this
        // request.
        if (_id < 2)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 2;
    }
    return _id;
}

// SIGNAL 0
void BiometricManager::estadoMudou(BiometricManager::Estado _t1, const QString & _t2)
{
    // The slots point at the parameters themselves, so the addresses hold only until this function
    // returns.
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))), const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t2))) };
    QMetaObject::activate(this, &staticMetaObject, 0, _a);
}

// SIGNAL 1
void BiometricManager::impressaoDetectada(int _t1, const QString & _t2)
{
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))), const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t2))) };
    // The 1 is the local signal index and has to match both the second method row and the value
    // returned by the lookup.
    QMetaObject::activate(this, &staticMetaObject, 1, _a);
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
