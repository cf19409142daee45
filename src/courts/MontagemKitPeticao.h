#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class IControleProgresso;
class IRenderizadorKit;

// The batch printing of execution processes' documents: the processes
// found one search at a time, the designed layouts chosen in an order
// (petitions rendered once per process, CDAs once per debt), the documents
// rendered and put together in one PDF, and the clerk's print profiles.

// What a search text finds: an execution id, a CNJ number, or an execution
// number of a year (typed as number/year, or as the order number: a date
// DDMMYYYY followed by the number).
struct TPesquisaProcesso
{
    enum class TTipo { IdExecucao, Cnj, Numero };
    TTipo Tipo = TTipo::IdExecucao;
    int IdExecucao = 0;
    QString Cnj;
    QString Numero;
    int Ano = 0;
};

// A process of the print list.
struct TProcessoKit
{
    int IdExecucao = 0;
    QString Processo;      // "number/year"; a removed number from the history with " (EXCLUÍDO)"
    QString ProcessoCnj;   // "0000000-00.0000.0.00.0000"
    int Status = 0;
    QString StJuridico;
    int Devedor = 0;
    QString Contribuinte;
    QString Inscricao;
    QString Modulo;
    QString Documento;     // CPF, else CNPJ, else "<Sem Documento>"
};

// A layout the batch may print: 1002 over a process, 1003 over a debt.
struct TLayoutKit
{
    static constexpr int Peticao = 1002;
    static constexpr int CDA = 1003;
    int Id = 0;
    QString Descricao;
    int Tipo = 0;
    bool Selecionado = false;
    int Ordem = 0;
};

class TMontagemKitPeticao
{
public:
    static inline const QString MensagemPesquisaInvalida =
        QStringLiteral("Não há suporte para pesquisa do termo informado!");

    // The search of a trimmed text; ERecusa ("Pesquisar") for a text no
    // rule reads.
    static TPesquisaProcesso InterpretarPesquisa(const QString &texto);
    // The processes the search finds (distinct, by id).
    static QList<TProcessoKit> Pesquisar(const TPesquisaProcesso &pesquisa);
    // The processes of the ids, in the ids' order (an id not found is
    // passed over).
    static QList<TProcessoKit> Processos(const QList<int> &ids);
    // The CNJ number's 20 digits with the court's punctuation.
    static QString FormatarCnj(const QString &cnj);

    // The active layouts of kinds 1002 and 1003 of KOLT, by kind and name.
    static QList<TLayoutKit> Layouts();
    // The selected layouts in print order: by order, then kind, then id.
    static QList<TLayoutKit> OrdemImpressao(const QList<TLayoutKit> &layouts);

    // The documents of the processes in print order: for each process, each
    // layout of the print list in order, a petition once and a CDA once per
    // debt of the process. A rendering error ends it and reaches the caller;
    // progresso (may be null) shows "Renderizando relatórios" and may stop it
    // between processes (EAbortado).
    static QList<QByteArray> Renderizar(const QList<TProcessoKit> &processos, const QList<TLayoutKit> &ordem,
                                        IRenderizadorKit &renderizador, IControleProgresso *progresso);
    // The documents in one PDF (their pages in order), by one run of the
    // PDF reader.
    static QByteArray Mesclar(const QList<QByteArray> &documentos, int *paginas = nullptr);

    // ---- Print profiles ("PerfilKit.ini" beside the user's grid layouts)
    static QString ArquivoPerfis();
    // The section of a profile name: accents removed, letters and digits only.
    static QString SecaoPerfil(const QString &nome);
    static QStringList Perfis();
    // Keeps the order of each selected layout under the profile (the keys
    // of layouts no longer selected stay).
    static void SalvarPerfil(const QString &nome, const QList<TLayoutKit> &layouts);
    // Selects the layouts of the profile that still exist, with their
    // stored order; gives how many were selected.
    static int CarregarPerfil(const QString &perfil, QList<TLayoutKit> &layouts);
    static void ExcluirPerfil(const QString &perfil);
};
