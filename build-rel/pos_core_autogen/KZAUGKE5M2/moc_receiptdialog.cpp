/****************************************************************************
** Meta object code from reading C++ file 'receiptdialog.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../printing/receiptdialog.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'receiptdialog.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Lets Qt find and call the one public slot of ReceiptDialog, imprimir, at run time.
// staticMetaObject ties together the names, the integer table that refers to them by index, and
// the function that makes the call. qt_metacall receives an index that counts QDialog's methods
// first, and passes what is left to qt_static_metacall, where 0 stands for imprimir. There is no
// signal, so no signal body follows and signalCount is 0.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
struct qt_meta_stringdata_ReceiptDialog_t {
    uint offsetsAndSizes[6];
    char stringdata0[14];
    char stringdata1[9];
    char stringdata2[1];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_ReceiptDialog_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_ReceiptDialog_t qt_meta_stringdata_ReceiptDialog = {
    {
        QT_MOC_LITERAL(0, 13),  // "ReceiptDialog"
        QT_MOC_LITERAL(14, 8),  // "imprimir"
        QT_MOC_LITERAL(23, 0)   // ""
    },
    "ReceiptDialog",
    "imprimir",
    ""
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// In the slot's row, 0x0a joins the bit for a slot, 0x08, with the one for public access, 0x02.
Q_CONSTINIT static const uint qt_meta_data_ReceiptDialog[] = {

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
       1,    0,   20,    2, 0x0a,    1 /* Public */,

 // slots: parameters
    QMetaType::Void,

       0        // eod
};

// Through the link to QDialog's meta-object, a search for a method or property that finds nothing
// here goes on in the base classes.
Q_CONSTINIT const QMetaObject ReceiptDialog::staticMetaObject = { {
    QMetaObject::SuperData::link<QDialog::staticMetaObject>(),
    qt_meta_stringdata_ReceiptDialog.offsetsAndSizes,
    qt_meta_data_ReceiptDialog,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_ReceiptDialog_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<ReceiptDialog, std::true_type>,
        // method 'imprimir'
        QtPrivate::TypeAndForceComplete<void, std::false_type>
    >,
    nullptr
} };

void ReceiptDialog::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    // Other kinds of request, and ids other than 0, do nothing. The slot takes no argument and
    // returns nothing, so _a is not read.
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<ReceiptDialog *>(_o);
        (void)_t;
        switch (_id) {
        case 0: _t->imprimir(); break;
        default: ;
        }
    }
    (void)_a;
}

const QMetaObject *ReceiptDialog::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *ReceiptDialog::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_ReceiptDialog.stringdata0))
        return static_cast<void*>(this);
    return QDialog::qt_metacast(_clname);
}

int ReceiptDialog::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QDialog::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    // Both branches take off this class's one method, even when the id is beyond it, so that a
    // derived class can go on counting from 0.
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 1)
            qt_static_metacall(this, _c, _id, _a);
        _id -= 1;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        // The answer is an empty QMetaType, since imprimir has no argument type that would need
        // registering for a queued call.
        if (_id < 1)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 1;
    }
    return _id;
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
