/****************************************************************************
** Meta object code from reading C++ file 'tabelaswidget.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../ui/management/tabelaswidget.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'tabelaswidget.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Makes the signal voltar and the public slot atualizarTudo of TabelasWidget known to Qt, so that
// both can be connected and called by index. The signal's body at the end hands its local index to
// QMetaObject::activate, which reaches the receivers. A call that comes in by index passes through
// qt_metacall, where QWidget's methods are taken off first, and then through the switch in
// qt_static_metacall, which emits the signal for 0 and runs the slot for 1.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
struct qt_meta_stringdata_TabelasWidget_t {
    uint offsetsAndSizes[8];
    char stringdata0[14];
    char stringdata1[7];
    char stringdata2[1];
    char stringdata3[14];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_TabelasWidget_t::offsetsAndSizes) + ofs), len 
// The offsets add up the sizes before them, closing zeros included: "atualizarTudo" starts at 14 +
// 7 + 1 = 22, and the macro adds the 32 bytes of the offset table, which gives 54.
Q_CONSTINIT static const qt_meta_stringdata_TabelasWidget_t qt_meta_stringdata_TabelasWidget = {
    {
        QT_MOC_LITERAL(0, 13),  // "TabelasWidget"
        QT_MOC_LITERAL(14, 6),  // "voltar"
        QT_MOC_LITERAL(21, 0),  // ""
        QT_MOC_LITERAL(22, 13)   // "atualizarTudo"
    },
    "TabelasWidget",
    "voltar",
    "",
    "atualizarTudo"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Signals come before slots, and signalCount says how many of the two methods are signals. The two
// rows of six fill places 14 to 25, so the return type of voltar stands at 26 and that of
// atualizarTudo at 27.
Q_CONSTINIT static const uint qt_meta_data_TabelasWidget[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       2,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       1,       // signalCount

 // signals: name, argc, parameters, tag, flags, initial metatype offsets
       1,    0,   26,    2, 0x06,    1 /* Public */,

 // slots: name, argc, parameters, tag, flags, initial metatype offsets
       3,    0,   27,    2, 0x0a,    2 /* Public */,

 // signals: parameters
    QMetaType::Void,

 // slots: parameters
    QMetaType::Void,

       0        // eod
};

Q_CONSTINIT const QMetaObject TabelasWidget::staticMetaObject = { {
    QMetaObject::SuperData::link<QWidget::staticMetaObject>(),
    qt_meta_stringdata_TabelasWidget.offsetsAndSizes,
    qt_meta_data_TabelasWidget,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_TabelasWidget_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<TabelasWidget, std::true_type>,
        // method 'voltar'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        // method 'atualizarTudo'
        QtPrivate::TypeAndForceComplete<void, std::false_type>
    >,
    nullptr
} };

void TabelasWidget::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<TabelasWidget *>(_o);
        (void)_t;
        switch (_id) {
        case 0: _t->voltar(); break;
        case 1: _t->atualizarTudo(); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        // Only the signal is looked up here; a pointer to any other method leaves *result as it
        // was.
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (TabelasWidget::*)();
            if (_t _q_method = &TabelasWidget::voltar; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
    }
    (void)_a;
}

const QMetaObject *TabelasWidget::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *TabelasWidget::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    // Compares the text of the name and, when it differs, asks QWidget, so the name of a base
    // class is found too and an unknown one ends as null.
    if (!strcmp(_clname, qt_meta_stringdata_TabelasWidget.stringdata0))
        return static_cast<void*>(this);
    return QWidget::qt_metacast(_clname);
}

int TabelasWidget::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QWidget::qt_metacall(_c, _id, _a);
    // Below zero means that QWidget or a class above it took the call; otherwise the id now counts
    // from this class's first method.
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 2)
            qt_static_metacall(this, _c, _id, _a);
        _id -= 2;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        if (_id < 2)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 2;
    }
    return _id;
}

// SIGNAL 0
void TabelasWidget::voltar()
{
    QMetaObject::activate(this, &staticMetaObject, 0, nullptr);
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
