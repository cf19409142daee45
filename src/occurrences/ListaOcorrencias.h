#pragma once

#include "ConjuntoDados.h"
#include "Ocorrencia.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// The rules of the occurrence frame: which origin it is bound to, the list
// of that origin's occurrences (with their attachment counts), the checks of
// its buttons and the lines they audit. The frame (ui/Frame_Ocorrencias.h)
// only shows this state and asks the clerk.
//
// The frame always runs in this module: KOLT names the instalment table and
// owns the attachments it counts.

// The kind of record an occurrence list belongs to, from its type code
// (KOPA, KOCA, KOCD, KOPR, WUXE).
enum class TEspecieOrigem { Parcela, Carne, Divida, Execucao, Pessoa, Outra };
TEspecieOrigem EspecieDaOrigem(const QString &tipo);
// How the frame's audit lines name the origin: "da parcela", "do carnê"...
QString PalavrasOrigemFrame(TEspecieOrigem especie);

// The number and year of a PROCESSO text ("12/2024"), split at the first
// "/"; "/" alone gives two empty texts.
TPartesProcesso SepararProcesso(const QString &processo);

// The instalment as the list shows it: the last 4 digits of its number and
// "ª", or "Única" for number 0.
QString TextoParcela(int parcela);

// The check of an occurrence's process against the protocol register.
enum class TEstadoProcesso {
    SemConferencia,   // no number or no year: nothing is looked up
    Valido,           // found, and its subject is linked to the type
    Inexistente,      // not in the register
    Invalido,         // found, but its subject is not linked to the type
};
// Whether the frame checks processes at all: the protocol module's
// parameter ZEQEPROT exists and is not "1".
bool ConferenciaProcessoLigada();
// Looks the process up (the number padded to 10 with zeros) and its
// subject's links to the occurrence type.
TEstadoProcesso ConferirProcesso(const QString &numero, const QString &ano, int idTpOcorrencia);

// An occurrence type offered for the kind bound.
struct TTipoOcorrenciaFrame
{
    int Id = 0;
    QString Descricao;
    int Assunto = 0;
};

// The selected occurrence as the read-only panel shows it.
struct TDetalheOcorrencia
{
    bool Existe = false;
    QString Numero;
    QString Ano;
    QDateTime Data;
    QString Historico;
    int IdTpOcorrencia = 0;
    int IdOcorrencia = 0;
};

// What the attachments tab is bound to.
struct TVinculoAnexos
{
    QString Tabela;
    int IdRegistro = 0;   // the principal id of the selected occurrence
    bool Gerencia = false;
    bool Pesquisa = false;
    QString Auditar;
};

// The top bar's choice over the list.
enum class TEscolhaBarra { Nenhuma, Divida, Execucao };

class TListaOcorrencias
{
public:
    TListaOcorrencias();

    // The module the frame runs in.
    static QString Modulo() { return QStringLiteral("KOLT"); }
    // The owning windows whose component names give the top bar.
    static QString JanelaCadastroDivida() { return QStringLiteral("F_CadastroDA"); }
    static QString JanelaProcessosExecucao() { return QStringLiteral("frmProcessosExecucao"); }

    // Binds the list to an origin and fills it: the top bar, the
    // execution's debts, the rights, the types of the kind and the rows.
    // janelaDona is the owning window's component name, tituloJanela its
    // caption (the audit lines begin with it). A reference of 0 lists
    // nothing. Database errors reach the caller.
    void Vincular(const QString &ATipo, int Referencial, bool AManutenir, const QString &janelaDona,
                  const QString &tituloJanela);
    // Fills the list again as the binding built it (after an action, or
    // when a box changed).
    void Recarregar();

    // "Exibir Inativos": also rows with ATIVO 0.
    bool RecInativo = false;
    // "Todas as Parcelas": an instalment binding lists every instalment of
    // its carnê.
    bool TodasParcelas = false;

    // ---- The binding
    QString Tipo;
    int Ref = 0;
    int FReferencial = 0;
    TEspecieOrigem Especie = TEspecieOrigem::Outra;
    int vD000 = 0;          // kept between bindings
    int vID_Execucao = 0;   // kept between bindings
    bool Inclusao = false;
    bool Alteracao = false;
    bool Manutenir = false;
    bool DividasExec = false;
    bool BarraVisivel = false;
    TEscolhaBarra Escolha = TEscolhaBarra::Nenhuma;
    bool DividaHabilitada() const { return vD000 >= 1; }
    bool ExecucaoHabilitada() const { return vID_Execucao >= 1; }
    bool ConferirProcessos = false;
    QString AuditoriaForm;

    // ---- The rows (TB_Ocorrencia) and the types of the kind
    TConjuntoDados &Ocorrencias() { return FOcorrencias; }
    const TConjuntoDados &Ocorrencias() const { return FOcorrencias; }
    const QList<TTipoOcorrenciaFrame> &Tipos() const { return FTipos; }
    bool Vazia() const { return FOcorrencias.Quantidade() == 0; }
    // The list is grouped by carnê (carnê and instalment kinds).
    bool AgrupadaPorCarne() const;

    // ---- The selected row
    TDetalheOcorrencia Detalhe() const;
    // Its process check (SemConferencia while the check is off).
    TEstadoProcesso EstadoProcesso() const;
    bool AtualAtiva() const;
    // The active occurrences of a type, by description.
    static QList<QPair<int, QString>> OcorrenciasDoTipo(int idTpOcorrencia);

    // ---- The actions' checks: the message refusing it, empty when allowed.
    QString RecusaNovo() const;
    QString RecusaEdicao() const;
    QString RecusaInativacao() const;
    QString RecusaAnexos() const;
    QString RecusaImpressao() const;
    // "Deseja realmente inativar a ocorrência selecionada?" (or ativar).
    QString PerguntaInativacao() const;
    // Turns the selected occurrence inactive or active again and audits
    // it, in one unit of work; then fills the list again.
    void InativarAtual();
    // The attachments tab of the selected occurrence.
    TVinculoAnexos VinculoAnexos() const;

private:
    void DefinirCampos();
    void LerBarraSuperior();
    void LerTipos();
    void Preencher();
    void CopiarLinhas(const QString &sql, int referencial, int parcela, int refCarne);
    int LerInteiro(const QString &sql, int referencial) const;

    TConjuntoDados FOcorrencias;
    QList<TTipoOcorrenciaFrame> FTipos;
    QHash<int, QString> FDescricoesOcorrencia;
};
