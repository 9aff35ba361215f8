/****************************************************************************
** Meta object code from reading C++ file 'caixarecibodialog.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../cash/caixarecibodialog.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'caixarecibodialog.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Gives Qt the run-time description of CaixaReciboDialog, a QDialog with one private slot,
// imprimir, so that the slot can be reached by name or by index. A table of strings and a table of
// integers that points into it are joined in staticMetaObject, which links up to QDialog's. A call
// by index enters at qt_metacall, which lets QDialog take its share of the indexes first, and ends
// in qt_static_metacall, where imprimir runs. Indexes, counts and table order must agree, so they
// change together, by running moc on the header.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
struct qt_meta_stringdata_CaixaReciboDialog_t {
    uint offsetsAndSizes[6];
    char stringdata0[18];
    char stringdata1[9];
    char stringdata2[1];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_CaixaReciboDialog_t::offsetsAndSizes) + ofs), len 
// Each entry holds an offset from the start of the struct and a length. "imprimir" comes after the
// 17 letters and the closing zero of the class name, so its offset is 18 plus the 24 bytes of the
// offset table, 42.
Q_CONSTINIT static const qt_meta_stringdata_CaixaReciboDialog_t qt_meta_stringdata_CaixaReciboDialog = {
    {
        QT_MOC_LITERAL(0, 17),  // "CaixaReciboDialog"
        QT_MOC_LITERAL(18, 8),  // "imprimir"
        QT_MOC_LITERAL(27, 0)   // ""
    },
    "CaixaReciboDialog",
    "imprimir",
    ""
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// The header takes 14 numbers, so the slot's row starts at 14; the row takes six, so its
// parameters start at 20.
Q_CONSTINIT static const uint qt_meta_data_CaixaReciboDialog[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       1,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       0,       // signalCount

 // slots: name, argc, parameters, tag, flags, initial metatype offsets
       1,    0,   20,    2, 0x08,    1 /* Private */,

 // slots: parameters
    QMetaType::Void,

       0        // eod
};

Q_CONSTINIT const QMetaObject CaixaReciboDialog::staticMetaObject = { {
    QMetaObject::SuperData::link<QDialog::staticMetaObject>(),
    qt_meta_stringdata_CaixaReciboDialog.offsetsAndSizes,
    qt_meta_data_CaixaReciboDialog,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_CaixaReciboDialog_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<CaixaReciboDialog, std::true_type>,
        // method 'imprimir'
        QtPrivate::TypeAndForceComplete<void, std::false_type>
    >,
    nullptr
} };

void CaixaReciboDialog::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<CaixaReciboDialog *>(_o);
        (void)_t;
        switch (_id) {
        case 0: _t->imprimir(); break;
        default: ;
        }
    }
    (void)_a;
}

const QMetaObject *CaixaReciboDialog::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *CaixaReciboDialog::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_CaixaReciboDialog.stringdata0))
        return static_cast<void*>(this);
    return QDialog::qt_metacast(_clname);
}

int CaixaReciboDialog::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QDialog::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 1)
            qt_static_metacall(this, _c, _id, _a);
        // An id of 0 has run imprimir and becomes -1, which tells the caller it was handled; an id
        // of 1 becomes 0 and is left for a derived class.
        _id -= 1;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        if (_id < 1)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 1;
    }
    return _id;
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
