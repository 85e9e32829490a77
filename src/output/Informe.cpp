/*
 * Runs a layout and opens its preview. Ejecutar has the engine fill a fresh Documento, then calls
 * ReportEnd, and keeps the document only if no event cancelled the run. AbrirVisor, behind every
 * Mostrar form, hands that document to a VisorReporte. The viewer's handlers call back into the
 * layout only while the layout's life token lives. The row accessors read the current row from the
 * run state the engine writes.
 */
#include "Informe.h"

#include "MotorInforme.h"

#include "core/common/ErroresBD.h"

Informe::Informe()
{
    RegistrarConversionesDecimal();
}

Informe::~Informe() = default;

GrupoInforme &Informe::AgregarGrupo(const QString &cabecera, const QString &pie, const QString &columna)
{
    // Groups are held by pointer, so the returned reference stays valid as more groups are added.
    Grupos.push_back(std::make_unique<GrupoInforme>(cabecera, pie, columna));
    return *Grupos.back();
}

SeccionInforme *Informe::Seccion(const QString &nombre)
{
    // The fixed sections are searched before the groups, and each group's header before its
    // footer. The first name that matches wins.
    for (SeccionInforme *s : {&ReportHeader, &PageHeader, &Detail, &PageFooter, &ReportFooter})
        if (s->Name.compare(nombre, Qt::CaseInsensitive) == 0)
            return s;
    for (const auto &g : Grupos) {
        if (g->Encabezado.Name.compare(nombre, Qt::CaseInsensitive) == 0)
            return &g->Encabezado;
        if (g->Pie.Name.compare(nombre, Qt::CaseInsensitive) == 0)
            return &g->Pie;
    }
    return nullptr;
}

ControlInforme *Informe::Control(const QString &nombre) const
{
    // Same search order as Seccion; when two controls share a name, the one found first is
    // returned.
    for (const SeccionInforme *s : {&ReportHeader, &PageHeader, &Detail, &PageFooter, &ReportFooter})
        if (ControlInforme *c = s->Control(nombre))
            return c;
    for (const auto &g : Grupos) {
        if (ControlInforme *c = g->Encabezado.Control(nombre))
            return c;
        if (ControlInforme *c = g->Pie.Control(nombre))
            return c;
    }
    return nullptr;
}

QVariant Informe::Campo(const QString &columna) const
{
    return m_estado.filas.Valor(m_estado.fila, columna);
}

Decimal Informe::CampoNumero(const QString &columna) const
{
    // A value that reads as no number gives 0.
    return NumeroDeValor(Campo(columna)).value_or(Decimal());
}

bool Informe::HayColumna(const QString &columna) const
{
    return m_estado.filas.Tiene(columna);
}

int Informe::Registros() const
{
    return int(m_estado.filas.filas.size());
}

void Informe::Cancelar(const ErrorBD &error)
{
    // Only the first cancellation counts: its error is kept and later ones are ignored.
    if (m_estado.cancelado)
        return;
    m_estado.cancelado = true;
    m_estado.error = error;
}

bool Informe::Ejecutar()
{
    // A call from inside the layout's own run returns false and leaves the previous document in
    // place.
    if (m_estado.corriendo)
        return false;
    // The last document and any unload are dropped first, so a failed run leaves Pages() null.
    m_documento.reset();
    m_descargado = false;
    auto documento = std::make_shared<Documento>();
    if (!MotorInforme::Ejecutar(*this, *documento)) {
        ModEstandar::MostrarErrorBaseDatos(nullptr, Caption, ErrorManejado::De(m_estado.error));
        return false;
    }
    m_documento = documento;
    // ReportEnd already sees the new document through Pages(), so it can export it. A Cancelar
    // made there still drops the document.
    ReportEnd();
    if (m_estado.cancelado) {
        m_documento.reset();
        ModEstandar::MostrarErrorBaseDatos(nullptr, Caption, ErrorManejado::De(m_estado.error));
        return false;
    }
    return true;
}

VisorReporte *Informe::AbrirVisor(QWidget *padre, std::shared_ptr<Informe> dueno)
{
    // An unloaded run opens no preview, though its document stays in Pages().
    if (!Ejecutar() || m_descargado)
        return nullptr;
    // A weak copy of the life token; it expires once the layout that owns m_vida is destroyed, and
    // the handlers then do nothing.
    const std::weak_ptr<bool> vida = m_vida;
    EventosVisor eventos;
    // 'dueno', when given, keeps the layout alive as long as the preview's
    // handlers exist.
    eventos.ToolbarClick = [this, vida, dueno](VisorReporte &visor, HerramientaVisor &herramienta) {
        if (!vida.expired())
            ToolbarClick(visor, herramienta);
    };
    eventos.KeyPress = [this, vida, dueno](VisorReporte &visor, int &tecla) {
        if (!vida.expired())
            KeyPress(visor, tecla);
    };
    eventos.Terminate = [this, vida, dueno] {
        if (!vida.expired())
            Terminar();
    };
    // The preview shares the document, so its pages outlive the layout.
    auto *visor = new VisorReporte(m_documento, *this, std::move(eventos), padre);
    return visor;
}

VisorReporte *Informe::Mostrar(QWidget *padre)
{
    VisorReporte *visor = AbrirVisor(padre, nullptr);
    if (visor)
        visor->show();
    return visor;
}

VisorReporte *Informe::Mostrar(std::shared_ptr<Informe> informe, QWidget *padre)
{
    if (!informe)
        return nullptr;
    // The reference is taken before the pointer is moved into the handlers.
    Informe &propio = *informe;
    VisorReporte *visor = propio.AbrirVisor(padre, std::move(informe));
    if (visor)
        visor->show();
    return visor;
}

void Informe::MostrarModal(QWidget *padre)
{
    if (VisorReporte *visor = AbrirVisor(padre, nullptr))
        visor->MostrarModal();
}

void Informe::Terminar()
{
    // Terminate is raised at most once per layout.
    if (m_terminado)
        return;
    m_terminado = true;
    Terminate();
}
