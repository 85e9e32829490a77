/*
 * Helpers for the shell tests. They write users into USUARIOS with parameterised SQL, register and
 * remove placeholder windows through ModVentanas, list the windows the menu can open, reset the
 * stored connection globals, and click a toolbar button while closing any menu it opens.
 * CrearUsuario and CambiarPermisos build their column lists from the permission map's keys, so
 * each key must be a USUARIOS column; the values are bound through placeholders. Tests register
 * windows before building a main window and remove the same names afterwards.
 */
#include "UsuariosPrueba.h"

#include "EsquemaPrueba.h"

#include "core/base/ClaveUsuario.h"
#include "core/db/Conexion.h"
#include "core/shell/ModPermisos.h"
#include "core/shell/ModVentanas.h"

#include <QCoreApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QVariant Nulo(const QVariant &valor)
{
    // An invalid QVariant becomes a null Int-typed QVariant, so the bound parameter has a type and
    // is written as NULL. Any valid value passes through unchanged.
    return valor.isValid() ? valor : QVariant(QMetaType(QMetaType::Int));
}

} // namespace

bool CrearUsuario(const QString &login, const QVariantMap &permisos, const QString &clave)
{
    QStringList columnas = {u"LOGIN"_s, u"NOMBRE"_s, u"ACTIVADO"_s, u"PASSWORD"_s};
    // NOMBRE repeats the login. An empty password stores a null QString rather than the hash of an
    // empty string.
    QVariantList valores = {login, login, 1, clave.isEmpty() ? QString() : ClaveUsuario::Cifrar(clave)};
    // QVariantMap iterates in key order, and each key is pushed with its value, so columns and
    // values stay aligned. For example, {"PCAJA": 1, "PVENTAS": QVariant()} appends PCAJA with 1,
    // then PVENTAS with a typed NULL.
    for (auto it = permisos.cbegin(); it != permisos.cend(); ++it) {
        columnas << it.key();
        valores << Nulo(it.value());
    }
    // There is one placeholder per column: the four base columns plus two permissions give "?, ?,
    // ?, ?, ?, ?".
    const QString marcas = QStringList(columnas.size(), u"?"_s).join(u", "_s);
    return Ejecutar(u"INSERT INTO USUARIOS ("_s + columnas.join(u", "_s) + u") VALUES ("_s + marcas + u")"_s,
                    valores);
}

bool CambiarPermisos(const QString &login, const QVariantMap &permisos)
{
    QStringList asignaciones;
    QVariantList valores;
    for (auto it = permisos.cbegin(); it != permisos.cend(); ++it) {
        asignaciones << it.key() + u" = ?"_s;
        valores << Nulo(it.value());
    }
    // The login is bound last, after every SET placeholder, to match the WHERE clause.
    valores << login;
    return Ejecutar(u"UPDATE USUARIOS SET "_s + asignaciones.join(u", "_s) + u" WHERE LOGIN = ?"_s, valores);
}

bool AgregarColumnaImportaCat()
{
    // Thanks to short-circuiting, the ALTER runs only when the column is absent, so a second call
    // returns true without touching the schema.
    return HayColumna(u"USUARIOS"_s, u"PIMPORTACAT"_s) ||
           Ejecutar(u"ALTER TABLE USUARIOS ADD COLUMN PIMPORTACAT INT"_s);
}

void RegistrarVentanasFalsas(const QStringList &nombres, bool hijaMdi)
{
    for (const QString &nombre : nombres)
        ModVentanas::Registrar(
            nombre,
            [nombre] {
                auto *ventana = new QWidget;
                ventana->setObjectName(nombre);
                ventana->resize(200, 120);
                return ventana;
            },
            hijaMdi);
}

void QuitarVentanas(const QStringList &nombres)
{
    for (const QString &nombre : nombres)
        ModVentanas::Quitar(nombre);
}

QStringList VentanasDelMenu()
{
    // The Empresa entry's window comes first. frmAbout is left out and repeated windows are
    // skipped, so each name appears once.
    QStringList nombres = {ModPermisos::Empresa().ventana};
    for (const ModPermisos::Entrada &entrada : ModPermisos::Entradas())
        if (entrada.ventana != u"frmAbout" && !nombres.contains(entrada.ventana))
            nombres << entrada.ventana;
    return nombres;
}

void OlvidarBaseDePrueba()
{
    ModEstandar::ServidorBD.clear();
    ModEstandar::UsuarioBD.clear();
    ModEstandar::PasswordBD.clear();
    // The database name returns to VELDRANO, the name the first-run window proposes when nothing
    // is stored.
    ModEstandar::BaseDatos = u"VELDRANO"_s;
}

bool ClicEnCara(QToolButton *boton)
{
    // The flag is shared because the timer's lambda writes it during the click and this function
    // reads it after the click returns.
    auto mostrado = std::make_shared<bool>(false);
    if (QMenu *menu = boton->menu()) {
        // A zero-delay timer fires inside the event loop the popup menu runs during the click. It
        // records whether the menu is visible and closes it, so mouseClick can return. With no
        // menu the flag stays false. Because the menu is the timer's context, the lambda is
        // skipped if the menu is destroyed first.
        QTimer::singleShot(0, menu, [menu, mostrado] {
            *mostrado = menu->isVisible();
            menu->close();
        });
    }
    QTest::mouseClick(boton, Qt::LeftButton);
    // Delivers any pending events when no menu loop ran during the click.
    QCoreApplication::processEvents();
    return *mostrado;
}
