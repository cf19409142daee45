#pragma once

#include "TJSPProcesso.h"
#include "TamanhoKit.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class IControleProgresso;
class TModeloLogKit;
class TTJWebService;
class TTransacao;

// Renders the documents of a kit. A layout that cannot be rendered throws
// one of the program's errors.
class IRenderizadorKit
{
public:
    virtual ~IRenderizadorKit() = default;
    virtual TDocumentoKit Peticao(int layout, int execucao) = 0;
    virtual TDocumentoKit CDA(int layout, int divida) = 0;
};

// The kit's layouts rendered to PDF over a one-row data set: the
// execution (petition) or the debt (CDA), with the logged-in attorney.
class TdmGerarArquivosAjuizamento : public IRenderizadorKit
{
public:
    // The logged-in user's attorney (0 when none).
    TdmGerarArquivosAjuizamento();
    explicit TdmGerarArquivosAjuizamento(int idProcuradorLogado);

    TDocumentoKit Peticao(int layout, int execucao) override;
    TDocumentoKit CDA(int layout, int divida) override;

private:
    TDocumentoKit Renderizar(int layout, const QString &sql, int id);
    int FIdProcurador = 0;
};

// An initial-filing profile: its petition layout and its CDA layouts.
struct TPerfilKit
{
    int IdPerfil = 0;
    QString Descricao;
    bool CDAUnico = false;
    int IdPeticao = 0;
    QString DescricaoPeticao;
    int IdCDA = 0;
    QString DescricaoCDA;
    // By module (IPTU, PONF, WEXL, ZOC, DAV, BLQ): the layout and its
    // description; only the modules that have one.
    QHash<QString, std::pair<int, QString>> CDAModulo;

    // "%d - %s".
    QString Texto() const;
    // The text of the box "Informações do Layout".
    QString Informacoes() const;
    // The CDA layout of a debt of the module; 0 when the profile has none.
    int LayoutCDA(const QString &modulo) const;

    // Nothing for an id of 0 or less or a missing profile.
    static std::optional<TPerfilKit> Ler(int idPerfil);
};

// What a generation run does.
struct TOpcoesGeracaoKit
{
    TPerfilKit Perfil;
    bool SomenteNaoGerados = false;   // option 1
    bool AtualizarEnderecos = true;   // configuration id 32
};

// The filing kits of the electronic lots: generated (or regenerated) per
// execution, their status reset for a new send, or their CDAs signed by the
// debt-register officer. Each execution is a unit of its own, committed
// before the next; a problem of one execution is a line of the log, an
// error ends the run (the kits stored before it stay).
class TGeracaoArquivosAjuizamento
{
public:
    static inline const QString PrefixoErroCEP = QStringLiteral("1: Código de endereço postal (CEP) ");

    TGeracaoArquivosAjuizamento(IRenderizadorKit &renderizador, TModeloLogKit &log,
                                IControleProgresso *progressoLotes = nullptr,
                                IControleProgresso *progressoExecucoes = nullptr);
    ~TGeracaoArquivosAjuizamento();

    // Generation run over the ticked lots (the list's other lots only get
    // the Rio de Janeiro reset). True when every execution succeeded
    // (Sucesso): the lots then went to status 2.
    bool Gerar(const QList<int> &lotesMarcados, const QList<int> &lotesDaLista, const TOpcoesGeracaoKit &opcoes);
    // Option 2: the kits refused before sending (status 2) of executions
    // still awaiting filing are made ready to send again.
    void AtualizarSituacao(const QList<int> &lotes);
    // Signs the CDAs of the lots' kits with the debt-register officer's
    // certificate of the client (one reader run per archive); a kit whose
    // CDAs are all signed becomes ready to send.
    void AssinarCDAs(const QList<int> &lotes, TTJWebService &cliente);

    // The filing configuration applied to the model: the court, forum,
    // competence, class, subject and the filing institution.
    static void ConfigurarModelo(TTJSPProcesso &processo);

    // Executions whose kits are committed together.
    static constexpr int ExecucoesPorConfirmacao = 50;

private:
    struct TExecucaoKit;
    struct TLote;
    TLote LerLote(int lote) const;
    QList<TExecucaoKit> LerExecucoes(int lote) const;
    void ReiniciarErroCEP(int lote);
    // false when the lot failed (SucessoLote).
    bool GerarLote(const TLote &lote, const TOpcoesGeracaoKit &opcoes);
    // false when the execution failed.
    bool GerarExecucao(const TExecucaoKit &execucao, const TOpcoesGeracaoKit &opcoes, int lote);
    // A line of the log, written once the execution's unit is committed.
    void Registrar(int execucao, const QString &texto, int status);
    void AtualizarEnderecos(int execucao);
    void PreencherPartes(int execucao);
    void PreencherAssuntos(int execucao);
    void PreencherBaseLegal(int execucao);
    void Gravar(const TExecucaoKit &execucao, int lote, int layout, int stEnvio, const QString &log);

    IRenderizadorKit &FRenderizador;
    TModeloLogKit &FLog;
    IControleProgresso *FProgressoLotes;
    IControleProgresso *FProgressoExecucoes;
    std::unique_ptr<TTJSPProcesso> FProcesso;
    bool FAssinarCDA = false;
    int FEnderecoParte = 0;
    TTransacao *FUnidadeExecucao = nullptr;   // the unit of the execution under way
};
