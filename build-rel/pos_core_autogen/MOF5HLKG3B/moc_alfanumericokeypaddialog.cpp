/****************************************************************************
** Meta object code from reading C++ file 'alfanumericokeypaddialog.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../ui/front/alfanumericokeypaddialog.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'alfanumericokeypaddialog.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Gives AlfanumericoKeypadDialog its own class name and meta object on top of QDialog, without
// adding signals, slots, properties or enums. Lookups that don't concern the name itself therefore
// end up in the QDialog implementation, and the dispatcher has nothing to do.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
struct qt_meta_stringdata_AlfanumericoKeypadDialog_t {
    uint offsetsAndSizes[2];
    char stringdata0[25];
};
// Adds the 8 bytes of the offset table, so the class name at 0 is stored as offset 8 with length
// 24; its array has 25 bytes because of the terminating zero.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_AlfanumericoKeypadDialog_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_AlfanumericoKeypadDialog_t qt_meta_stringdata_AlfanumericoKeypadDialog = {
    {
        QT_MOC_LITERAL(0, 24)   // "AlfanumericoKeypadDialog"
    },
    "AlfanumericoKeypadDialog"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Zero counts make Qt skip the matching sections, so only the class name index, 0, leads to a
// string.
Q_CONSTINIT static const uint qt_meta_data_AlfanumericoKeypadDialog[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       0,    0, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       0,       // signalCount

       0        // eod
};

// Linking to QDialog's meta object is what keeps inherited signals and slots reachable through
// this class.
Q_CONSTINIT const QMetaObject AlfanumericoKeypadDialog::staticMetaObject = { {
    QMetaObject::SuperData::link<QDialog::staticMetaObject>(),
    qt_meta_stringdata_AlfanumericoKeypadDialog.offsetsAndSizes,
    qt_meta_data_AlfanumericoKeypadDialog,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_AlfanumericoKeypadDialog_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<AlfanumericoKeypadDialog, std::true_type>
    >,
    nullptr
} };

void AlfanumericoKeypadDialog::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

// An object can carry a dynamic meta object that replaces the static one at run time, so that one
// takes precedence when set.
const QMetaObject *AlfanumericoKeypadDialog::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *AlfanumericoKeypadDialog::qt_metacast(const char *_clname)
{
    // A null name yields null before strcmp could read it. A name that differs is passed up, so
    // casting to a base class name still works.
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_AlfanumericoKeypadDialog.stringdata0))
        return static_cast<void*>(this);
    return QDialog::qt_metacast(_clname);
}

int AlfanumericoKeypadDialog::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // No ids are subtracted here because the class adds no methods: if QDialog returns 3, a
    // subclass also receives 3 and counts its own methods from there.
    _id = QDialog::qt_metacall(_c, _id, _a);
    return _id;
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
