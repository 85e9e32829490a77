/*
 * Connects the program to its database at start-up and keeps the settings row VARSIS in step with
 * the taxpayer held in the ModEstandar globals. The two public roads share Conectar. It fills a
 * first-run window from the settings store and tries the stored connection through
 * AbrirConexionYActualizarVarsis. If there is no server or the try fails, it falls back to
 * PedirConexion, which shows the window and either saves the boxes or ends the run. Two parallel
 * tables tie each held value to its settings key and its box, and their order must match the SQL
 * column lists. The address table also ties each value to its VARSIS column.
 */
#include "ModValidaAltaAtebInicio.h"

#include "Sesion.h"
#include "core/base/Ajustes.h"
#include "core/base/Mensajes.h"
#include "core/base/modEncriptar.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/CrearBaseDeDatos.h"
#include "core/db/Transaccion.h"
#include "frmAlta.h"
#include "frmAltaAteb.h"
#include "frmAltaLoginServer.h"

#include <QLineEdit>

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace ModValidaAltaAteb {

namespace {

// Every key other than these three, including Password and all the address keys, is stored through
// modEncriptar.
bool EsCifrada(const QString &clave)
{
    return clave != Clave::Server && clave != Clave::UserName && clave != Clave::Database;
}

// A key such as "Server" becomes the path SeccionPrincipal + "/Server" in the settings store.
QString Ruta(const QString &clave)
{
    return Ajustes::SeccionPrincipal + u'/' + clave;
}

// The taxpayer's address values held in memory, in the order of their
// VARSIS columns, their settings keys and their boxes.
struct CampoDireccion {
    QString *valor;
    const char *columna;
    const QString *clave;
    // The member pointer lets the same table read or write the box on any frmAlta, whichever
    // subclass the road created.
    QLineEdit *frmAlta::*caja;
};

// The order of these eight entries is a rule: it must match ColumnasDireccion, the placeholder
// order of the VARSIS updates and the column offsets read by CombinarDireccion. Reordering one
// without the others swaps values between columns.
const std::array<CampoDireccion, 8> &CamposDireccion()
{
    using namespace ModEstandar;
    static const std::array<CampoDireccion, 8> campos = {{
        {&DireccionContribuyente, "DIRECCION", &Clave::sDireccion, &frmAlta::txtDireccion},
        {&ColoniaContribuyente, "COLONIA", &Clave::sColonia, &frmAlta::txtColonia},
        {&CiudadContribuyente, "CIUDAD", &Clave::sCiudad, &frmAlta::txtCiudad},
        {&DelegacionContribuyente, "DELEGACION", &Clave::sDelegacion, &frmAlta::txtDelegacion},
        {&EstadoContribuyente, "ESTADO", &Clave::sEstado, &frmAlta::txtEstado},
        {&PaisContribuyente, "PAIS", &Clave::sPais, &frmAlta::txtPais},
        {&CPContribuyente, "CP", &Clave::sCP, &frmAlta::txtCodigoPostal},
        {&CorreoContribuyente, "REMITENTE", &Clave::sEmail, &frmAlta::txtEmail},
    }};
    return campos;
}

// The same eight columns in the same order as CamposDireccion; it is spliced into both SELECTs and
// the first INSERT.
const QString ColumnasDireccion = u"DIRECCION, COLONIA, CIUDAD, DELEGACION, ESTADO, PAIS, CP, REMITENTE"_s;

// The row's filled address columns win over the held values; its empty
// ones keep what is held, so the update that follows fills them.
void CombinarDireccion(const Consulta &fila, int primeraColumna)
{
    // The eight address columns are read consecutively from here. InicializarVarsis passes 3
    // (after CONTRIBUYENTE, RFC, EMPRESA) and AbrirConexionYActualizarVarsis passes 2.
    int columna = primeraColumna;
    for (const CampoDireccion &campo : CamposDireccion()) {
        const QVariant valor = fila.Valor(columna++);
        // A NULL or blank-only column, such as "   ", counts as empty and leaves the held value as
        // it is.
        if (!valor.isNull() && !valor.toString().trimmed().isEmpty())
            *campo.valor = valor.toString();
    }
}

// Binds the eight held values in table order after whatever was bound before, and returns the same
// query so a caller can chain Ejecutar.
Consulta &EnlazarDireccion(Consulta &consulta)
{
    for (const CampoDireccion &campo : CamposDireccion())
        consulta << *campo.valor;
    return consulta;
}

// Creates the first VARSIS row and the walk-in customer inside one transaction. It returns false
// when any statement or the commit fails, without reaching Confirmar.
bool InsertarPrimerRegistro()
{
    using namespace ModEstandar;
    Transaccion transaccion;
    if (!transaccion.Valida())
        return false;
    // Another workstation may have made it meanwhile.
    Consulta hay(u"SELECT COUNT(*) FROM VARSIS"_s);
    if (!hay.Ejecutar() || !hay.Siguiente())
        return false;
    // Any count above zero means a row exists, so nothing is inserted and only the commit's result
    // is returned.
    if (hay.Valor(0).toInt() > 0)
        return transaccion.Confirmar();

    // Stock is not managed until the company settings say otherwise.
    Consulta varsis(u"INSERT INTO VARSIS (CONTRIBUYENTE, RFC, VEXISTENCIAS, "_s + ColumnasDireccion +
                    u") VALUES (?, ?, 'NO', ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    // Name and RFC fill the first two placeholders; EnlazarDireccion then fills the remaining
    // eight.
    varsis << NombreContribuyente << RFCContribuyente;
    // CLIENTES lists CP before ESTADO and uses CORREO for the email. That order differs from
    // CamposDireccion, so its values are bound one by one below.
    Consulta publico(
        u"INSERT INTO CLIENTES (CONTRIBUYENTE, RFC, DIRECCION, COLONIA, CIUDAD, DELEGACION, CP, "
        "ESTADO, PAIS, PLAZO, CORREO, METODOPAGO, NUMCTAPAG, TIPOPRECIO, LIMITEDECREDITO, "
        "OBSERVACIONES, TELEFONO) VALUES ('PUBLICO EN GENERAL', 'AAA010101AAA', ?, ?, ?, ?, ?, ?, ?, "
        "0, ?, 'NO IDENTIFICADO', '', 1, 0, '', '')"_s);
    publico << DireccionContribuyente << ColoniaContribuyente << CiudadContribuyente
            << DelegacionContribuyente << CPContribuyente << EstadoContribuyente << PaisContribuyente
            << CorreoContribuyente;
    // Short-circuit order: the customer is inserted only if the VARSIS row went in, and the commit
    // runs only if both succeeded.
    return EnlazarDireccion(varsis).Ejecutar() && publico.Ejecutar() && transaccion.Confirmar();
}

// Runs inside the start-up window's load: a window shown here is modal.
void MostrarModal(frmAlta &ventana)
{
    // When the hook is set, it stands in for exec, so the window's OKCFDi is whatever the hook
    // left.
    if (MostrarVentanaAlta)
        MostrarVentanaAlta(ventana);
    else
        ventana.exec();
}

void TomarConexionDe(const frmAlta &ventana)
{
    using namespace ModEstandar;
    ServidorBD = ventana.txtServerName->text();
    // Only the database name is trimmed. The same value is also kept as BaseDatosConfigurada.
    BaseDatos = ventana.txtDatabase->text().trimmed();
    BaseDatosConfigurada = BaseDatos;
    UsuarioBD = ventana.txtUserName->text();
    PasswordBD = ventana.txtPassword->text();
    NombreContribuyente = ventana.txtanombrede->text();
    RFCContribuyente = ventana.txtRFC->text();
}

// The connection and the taxpayer's name and RFC: each key with its box.
struct CampoConexion {
    const QString *clave;
    QLineEdit *frmAlta::*caja;
};

const std::array<CampoConexion, 6> &CamposConexion()
{
    static const std::array<CampoConexion, 6> campos = {{
        {&Clave::Server, &frmAlta::txtServerName},
        {&Clave::UserName, &frmAlta::txtUserName},
        {&Clave::Password, &frmAlta::txtPassword},
        {&Clave::Database, &frmAlta::txtDatabase},
        {&Clave::CopyRegC, &frmAlta::txtanombrede},
        {&Clave::sRFC, &frmAlta::txtRFC},
    }};
    return campos;
}

void LeerRegistroEn(frmAlta &ventana)
{
    // Fills all fourteen boxes from the store, with ciphered keys read back through LeerRegistro.
    // A missing key leaves its box empty.
    for (const CampoConexion &campo : CamposConexion())
        (ventana.*campo.caja)->setText(LeerRegistro(*campo.clave));
    for (const CampoDireccion &campo : CamposDireccion())
        (ventana.*campo.caja)->setText(LeerRegistro(*campo.clave));
}

void GuardarRegistroDesde(const frmAlta &ventana)
{
    for (const CampoConexion &campo : CamposConexion())
        GuardarRegistro(*campo.clave, (ventana.*campo.caja)->text());
    for (const CampoDireccion &campo : CamposDireccion()) {
        // The street box alone is not what gets stored. For the address key it is combined with
        // the exterior and interior numbers, e.g. "Reforma", "12", "" is stored as "Reforma Num.
        // Ext.12". The key is matched by address, which holds because every entry points at the
        // same inline QString.
        const QString valor =
            campo.clave == &Clave::sDireccion
                ? ComponerDireccion(ventana.txtDireccion->text(), ventana.txtNumExterior->text(),
                                    ventana.txtNumInterior->text())
                : (ventana.*campo.caja)->text();
        GuardarRegistro(*campo.clave, valor);
    }
}

// The settings are missing or do not lead to the taxpayer's row: the user
// corrects them in the first-run window, or the run ends.
void PedirConexion(frmAlta &ventana)
{
    using namespace ModEstandar;
    // The workstation's own database is proposed to a workstation that
    // names none; a stored server stays in sight to be corrected.
    if (Zorvat::InstanciaLocalDisponible && ventana.txtServerName->text().isEmpty()) {
        // The local-instance defaults are proposed only when the server box is empty. A stored
        // server with its user, password and database is shown unchanged.
        ventana.txtServerName->setText(ServidorLocal);
        ventana.txtUserName->setText(UsuarioAdministradorBD());
        ventana.txtPassword->setText(PasswordAdministradorBD());
        ventana.txtDatabase->setText(u"VELDRANO"_s);
    }
    // Held address values that are not blank override what the settings put in the boxes.
    for (const CampoDireccion &campo : CamposDireccion())
        if (!campo.valor->trimmed().isEmpty())
            (ventana.*campo.caja)->setText(*campo.valor);

    MostrarModal(ventana);
    // OKCFDi false means the user left without a working connection; the run is ended with exit
    // code 1.
    if (!ventana.OKCFDi) {
        Mensajes::Mostrar(u"No hay conexión con la Base de Datos Zorvat, intente nuevamente."_s,
                          Mensajes::Icono::Critico, Mensajes::Botones::Aceptar,
                          u"Conectando a la Base de Datos"_s);
        TerminarProceso(1);
        return;
    }
    // Saving comes before TomarConexionDe, so the store holds the boxes as confirmed even if the
    // globals are read later.
    GuardarRegistroDesde(ventana);
    TomarConexionDe(ventana);
}

void Conectar(bool enLinea)
{
    using namespace ModEstandar;
    // The online road uses frmAltaAteb, the offline one frmAltaLoginServer; both are used only
    // through frmAlta's boxes.
    std::unique_ptr<frmAlta> ventana;
    if (enLinea)
        ventana = std::make_unique<frmAltaAteb>();
    else
        ventana = std::make_unique<frmAltaLoginServer>();
    // The boxes now hold the stored values. The connection attempt below reads them, and so does
    // the fallback window.
    LeerRegistroEn(*ventana);
    // Offline, the stored address is the one to reconcile; online the
    // settings row's address is taken as it is.
    if (!enLinea)
        for (const CampoDireccion &campo : CamposDireccion())
            *campo.valor = (ventana.get()->*campo.caja)->text();

    // An empty server skips the attempt and goes straight to PedirConexion.
    if (!ventana->txtServerName->text().isEmpty()) {
        TomarConexionDe(*ventana);
        // On success the held address holds VARSIS's own values, read back by
        // AbrirConexionYActualizarVarsis. Offline, those values are written back to the store.
        if (AbrirConexionYActualizarVarsis(ventana->txtServerName->text(), ventana->txtUserName->text(),
                                           ventana->txtPassword->text(), ventana->txtDatabase->text())) {
            if (!enLinea)
                for (const CampoDireccion &campo : CamposDireccion())
                    GuardarRegistro(*campo.clave, *campo.valor);
            return;
        }
    }
    PedirConexion(*ventana);
}

} // namespace

QString LeerRegistro(const QString &clave)
{
    // A missing key gives an empty QString, which is returned as is.
    const QString guardado = Ajustes::Almacen().value(Ruta(clave)).toString();
    if (!EsCifrada(clave) || guardado.isEmpty())
        return guardado;
    // A value that cannot be converted reads as the empty text, not as the raw stored text.
    return modEncriptar::CifrarTexto(guardado, modEncriptar::LlaveAjustes()).value_or(QString());
}

bool GuardarRegistro(const QString &clave, const QString &valor)
{
    QString guardado = valor;
    if (EsCifrada(clave)) {
        const std::optional<QString> cifrado = modEncriptar::CifrarTexto(valor, modEncriptar::LlaveAjustes());
        // A failed cipher leaves the store unchanged for this key.
        if (!cifrado)
            return false;
        guardado = *cifrado;
    }
    Ajustes::Almacen().setValue(Ruta(clave), guardado);
    return true;
}

// Examples: ("Reforma", "12", "3") gives "Reforma Num. Ext. 12 Num. Int.3", and ("Reforma", " ",
// "") gives "Reforma". The blank-only number counts as absent, and the spacing is exactly as the
// literals have it.
QString ComponerDireccion(const QString &calle, const QString &exterior, const QString &interior)
{
    const bool conExterior = !exterior.trimmed().isEmpty();
    const bool conInterior = !interior.trimmed().isEmpty();
    if (conExterior && conInterior)
        return calle + u" Num. Ext. "_s + exterior + u" Num. Int."_s + interior;
    if (conExterior)
        return calle + u" Num. Ext."_s + exterior;
    if (conInterior)
        return calle + u" Num. Int."_s + interior;
    return calle;
}

void ConectarAlIniciar()
{
    Conectar(false);
}

void ConectarAlIniciarEnLinea()
{
    Conectar(true);
}

bool InicializarVarsis()
{
    using namespace ModEstandar;
    Consulta varsis(u"SELECT CONTRIBUYENTE, RFC, EMPRESA, "_s + ColumnasDireccion + u" FROM VARSIS"_s);
    if (!varsis.Ejecutar())
        return false;
    // An empty table is a new database, so the first row is created.
    if (!varsis.Siguiente())
        return InsertarPrimerRegistro();
    // Both values are compared exactly, without trimming.
    if (varsis.Valor(1).toString() != RFCContribuyente || varsis.Valor(0).toString() != NombreContribuyente)
        return true; // the caller rewrites a row that names another taxpayer
    // EMPRESA is checked before CombinarDireccion changes anything.
    const bool sinEmpresa = varsis.Valor(2).isNull();
    CombinarDireccion(varsis, 3);
    if (sinEmpresa) {
        // These updates have no WHERE clause, so they touch every VARSIS row; the code treats the
        // table as holding one row.
        Consulta empresa(u"UPDATE VARSIS SET EMPRESA = ?"_s);
        empresa << NombreContribuyente;
        if (!empresa.Ejecutar())
            return false;
    }
    // After the merge, held values are the row's filled columns plus held values for its empty
    // ones, so filled columns are rewritten with themselves.
    Consulta direccion(
        u"UPDATE VARSIS SET DIRECCION = ?, COLONIA = ?, CIUDAD = ?, DELEGACION = ?, ESTADO = ?, "
        "PAIS = ?, CP = ?, REMITENTE = ?"_s);
    return EnlazarDireccion(direccion).Ejecutar();
}

bool AbrirConexionYActualizarVarsis(const QString &servidor, const QString &usuario, const QString &password,
                                    const QString &baseDatos)
{
    using namespace ModEstandar;
    // An open transaction is undone before the old connection closes, so it cannot stay pending on
    // the connection being replaced.
    if (ConexionAbierta()) {
        Transaccion::DeshacerAbierta();
        ConexionPrincipal().close();
    }
    if (!Zorvat::AbrirConexionBD(servidor, usuario, password, baseDatos) || !InicializarVarsis())
        return false;

    Consulta varsis(u"SELECT CONTRIBUYENTE, RFC, "_s + ColumnasDireccion + u" FROM VARSIS"_s);
    // This SELECT omits EMPRESA, so the address starts at column 2 here.
    if (!varsis.Ejecutar() || !varsis.Siguiente())
        return false;
    const QVariant contribuyente = varsis.Valor(0);
    // The held name is trimmed here, while InicializarVarsis compares it untrimmed.
    if (contribuyente.isNull() || contribuyente.toString() != NombreContribuyente.trimmed()) {
        CombinarDireccion(varsis, 2);
        Consulta reescribir(u"UPDATE VARSIS SET CONTRIBUYENTE = ?, RFC = ?, DIRECCION = ?, COLONIA = ?, "
                            "CIUDAD = ?, DELEGACION = ?, ESTADO = ?, PAIS = ?, CP = ?, REMITENTE = ?"_s);
        // The rewrite keeps the row's filled address columns and imposes the held name and RFC.
        reescribir << NombreContribuyente << RFCContribuyente;
        (void)EnlazarDireccion(reescribir).Ejecutar();
        // The result of the rewrite is ignored; the reply is false either way, so the caller
        // treats the database as not yet matching.
        return false;
    }
    // On a match, the row becomes the source of truth. Name, RFC and all eight address values are
    // copied back, and a NULL column becomes an empty string.
    NombreContribuyente = contribuyente.toString();
    RFCContribuyente = varsis.Valor(1).toString();
    int columna = 2;
    for (const CampoDireccion &campo : CamposDireccion())
        *campo.valor = varsis.Valor(columna++).toString();
    return true;
}

} // namespace ModValidaAltaAteb
