#pragma once

#include "ConjuntoDados.h"

#include <QString>

#include <memory>
#include <optional>

class TRelatorioLayout;

// The report monitor's rules, without its window: the stored reports of
// UVE_RELATORIOS of the running module that the user may see, and their
// preview and print.
//
// A stored report is a complete layout of the program's format (the layout
// engine reads it; a design of another format is refused with the engine's
// message). It carries its own queries, run by the engine as read-only
// single SELECTs on the report connection; the monitor gives it only the
// session values (Tb_Parametros), the user parameters (Tb_ParamUser) and
// the report functions PEGARENDERECO and VALOR_EXTENSO.
//
// A report with rows in UVE_USUARIOS_RELATORIO is seen only by the users
// listed there; one without rows by everybody. Where UVE_RELATORIOS has the
// column ST_RELATORIO, only active reports are listed.
//
// The object holds the report connection open (DM_Geral's DB_Rel_Abrir)
// from its creation to its end; its data sets read on that connection.
class TMonitorRelatorios
{
public:
    // The running module and the logged-in user (Info). Throws EKoltErro
    // when the report connection cannot be opened.
    TMonitorRelatorios();
    ~TMonitorRelatorios();

    TMonitorRelatorios(const TMonitorRelatorios &) = delete;
    TMonitorRelatorios &operator=(const TMonitorRelatorios &) = delete;

    // Adds the print counters to both layout tables where missing
    // (CriarCamposContador, CriarCamposContadorRel); false when either
    // failed.
    static bool CriarCamposContagem();

    // Opens the module (Qu_Modulos) and its list of reports.
    void Abrir();
    // The list has no report.
    bool Vazio() const;

    // The report of the list's current row.
    int Codigo() const;
    QString Descricao() const;
    QString Aplicacao() const;

    // The report's subtitle (at most 60 characters) into SubTitulo. The
    // window asks it before a preview or a print, starting from the
    // description.
    void DefinirSubTitulo(const QString &subTitulo);
    // With the subtitle given, asks the report's user parameters (the UserPar lines of APLICACAO)
    // and previews it; the preview goes on when the clerk cancels the
    // parameters. The print counter is not touched. True when the clerk
    // printed from the preview.
    bool Visualizar(const QString &subTitulo);
    // Prints the report (with the subtitle given) on the current printer,
    // with the parameters of its
    // last preview (their defaults when it had none), and counts the
    // print (AtualizarContadorRel) once the job was sent. False when it was
    // not sent. Throws EKoltErro when the report cannot be printed.
    bool Imprimir(const QString &subTitulo);

    QString Modulo;
    int CodigoUsuario = 0;

    TConjuntoDados Qu_Modulos;
    TConjuntoDados qryRelatorios;
    TConjuntoDados Tb_Parametros;
    TConjuntoDados Tb_ParamUser;

private:
    void PreencherParametros();
    void LerParametrosUsuario(bool somenteCarregar);
    std::unique_ptr<TRelatorioLayout> Relatorio();

    // The report whose user parameters Tb_ParamUser holds; none yet.
    std::optional<int> FParametrosDe;
};
