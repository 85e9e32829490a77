#include "VentanaReporte.h"

#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/ui/CajaCliente.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace VentanaReporte {

void InstalarCajasCliente(QWidget *ventana, QComboBox *txtRFC, QComboBox *txtNombreCliente, QLabel *LblDireccion,
                          bool *borrando)
{
    const auto escribir = [=](const CajaCliente::Datos &datos) {
        CajaCliente::De(txtRFC)->Mostrar(datos.rfc, datos.id);
        CajaCliente::De(txtNombreCliente)->Mostrar(datos.contribuyente, datos.id);
        LblDireccion->setText(datos.direccion);
    };
    const auto reportar = [ventana](const QString &donde, const ErrorBD &error) {
        ModEstandar::MostrarErrorBaseDatos(ventana, donde, ErrorManejado::De(error));
    };
    CajaCliente::Miembro rfc;
    rfc.lista = CajaCliente::Lista::RFCs;
    rfc.escribir = escribir;
    rfc.vaciar = [=] {
        CajaCliente::De(txtNombreCliente)->Vaciar();
        LblDireccion->clear();
    };
    rfc.reportar = reportar;
    CajaCliente::Instalar(txtRFC, std::move(rfc), borrando);
    CajaCliente::Miembro nombre;
    nombre.escribir = escribir;
    // Blanks typed into the name box stay there.
    nombre.vaciar = [=] {
        CajaCliente::De(txtRFC)->Vaciar();
        LblDireccion->clear();
    };
    nombre.reportar = reportar;
    CajaCliente::Instalar(txtNombreCliente, std::move(nombre), borrando);
}

void LlenarCombosClientes(QWidget *ventana, QComboBox *txtRFC, QComboBox *txtNombreCliente)
{
    for (QComboBox *caja : {txtRFC, txtNombreCliente}) {
        ErrorBD error;
        if (!CajaCliente::De(caja)->Llenar(QString(), &error)) {
            ModEstandar::MostrarErrorBaseDatos(ventana, u"LlenarCombosClientes"_s, ErrorManejado::De(error));
            return;
        }
    }
}

ModReportes::ClienteElegido ClienteDeCajas(const QComboBox *txtRFC, const QComboBox *txtNombreCliente, bool ambas)
{
    const int entrada = CajaCliente::De(txtNombreCliente)->Elegida();
    const ModReportes::ClienteElegido c = ModReportes::ElegirCliente(
        txtNombreCliente->currentText(), txtRFC->currentText(),
        entrada >= 0 ? std::optional<qint32>(txtNombreCliente->itemData(entrada).toInt()) : std::nullopt, ambas);
    if (!c.valido)
        Mensajes::Mostrar(ModReportes::MensajeSeleccione, Mensajes::Icono::Ninguno);
    return c;
}

VisorReporte *Visualizar(QWidget *ventana, const QString &donde, const Lector &leer, const Creador &crear)
{
    FilasInforme filas;
    ErrorBD error;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool leidas = leer(filas, error);
    QGuiApplication::restoreOverrideCursor();
    if (!leidas) {
        ModEstandar::MostrarErrorBaseDatos(ventana, donde, ErrorManejado::De(error));
        return nullptr;
    }
    if (filas.filas.isEmpty())
        return nullptr;
    return Informe::Mostrar(crear(std::move(filas)));
}

} // namespace VentanaReporte
