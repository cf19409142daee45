#pragma once

#include "FactoryMyQueryBase.h"

#include <QString>
#include <QVariant>

class TTJSPIntimacao;
class TTJSPWebService;

// The one writer of the subpoenas (KOLT_INTIMACAO) and of their history
// (KOLT_INTIMACAO_HISTORICO). Each operation that changes a subpoena writes
// the history row that goes with it in the same unit of work. Each caller
// makes its own instance and drops it when done.
//
// History kinds (ST_HISTORICO): 0 synchronisation, 1 attribution,
// 2 acknowledgment, 3 archive, 4 answer, 5 acknowledgment by the court,
// 6 deadline edit, 7 process of origin, 8 extra description. Kinds 2 and 5
// and the answer texts of the desk and of the petition model are written by
// their callers through SalvarHistorico.
class TdmIntimacao
{
public:
    // Subpoena statuses (ST_INTIMACAO).
    static constexpr int stAguardandoCiencia = 0;
    static constexpr int stCiente = 1;
    static constexpr int stArquivada = 2;
    static constexpr int stAutoconfirmada = 3;

    // History kinds (ST_HISTORICO).
    static constexpr int hiSincronizacao = 0;
    static constexpr int hiAtribuicao = 1;
    static constexpr int hiCiencia = 2;
    static constexpr int hiArquivamento = 3;
    static constexpr int hiResposta = 4;
    static constexpr int hiAutoconfirmacao = 5;
    static constexpr int hiEdicaoPrazo = 6;
    static constexpr int hiCNJOriginal = 7;
    static constexpr int hiDescricaoExtra = 8;

    // On the connection named; empty: AliasPadrao.
    explicit TdmIntimacao(const QString &conexao = QString());

    TdmIntimacao(const TdmIntimacao &) = delete;
    TdmIntimacao &operator=(const TdmIntimacao &) = delete;

    // Stores a subpoena the court listed, once: the act code is the key. An
    // act already stored comes back as it is (its status, attorney and
    // documents unchanged, no history row). A new one is written with its
    // kind-0 history row in one unit; then, unless simulating, its
    // acknowledgment document and attached documents are fetched through
    // the client outside any unit and stored in a unit of their own. A
    // court that fails to give them leaves the row without them; the next
    // synchronisation that lists the act while DOC_CIENCIA is empty fetches
    // them again. With seguirAnterior (parameter SINCITPO) a new subpoena
    // takes the active attorney of the latest stored subpoena of an
    // execution with the same CNJ number.
    // Returns the act code; 0 when nothing was stored: an act code not
    // above 0, or another workstation storing the same act at the same
    // moment (this one waits for it and stores nothing).
    int SalvarIntimacao(TTJSPWebService &webService, TTJSPIntimacao &intimacao, bool seguirAnterior, bool simulacao);

    // Records an acknowledgment (status stCiente or stAutoconfirmada) with
    // the court's movement, complement, dates ("yyyy-mm-dd"; another text
    // stores null) and day count (0 when it is no number). No history row:
    // the caller writes kind 2 or 5. False with the server's message in
    // erro when the statement fails.
    bool SalvarCiencia(const TTJSPIntimacao &intimacao, int id, int status, QString &erro);

    // One history row; an empty observation is stored as null.
    void SalvarHistorico(int id, const QString &texto, int tipo, const QString &observacao = QString());

    // Sets the attorney (none for an id not above 0) and writes kind 1:
    // "Atribuída de [anterior] para [novo]", or "Atribuída para [novo]"
    // without a previous name.
    bool AtribuirProcurador(int id, int procurador, const QString &nomeAnterior, const QString &nomeNovo,
                            const QString &observacao);
    // Status 2 with the reason's key and the observation (null when blank);
    // kind 3 "Arquivamento", observed "[reason] observation" when one was
    // given.
    void ArquivarIntimacao(int id, const QString &motivo, const QString &descricaoMotivo, const QString &observacao);
    // DIAS_PRAZO and kind 6 "Prazo alterado de [atual] para [novo] dias".
    void EditarPrazo(int id, int atual, int novo);
    // Links the answer petition, or unlinks it for an id not above 0; kind 4
    // "Criação de resposta à intimação" / "Exclusão de resposta à
    // intimação".
    bool VincularResposta(int id, int peticionamento);
    // The CNJ number of the process of origin; kind 7.
    bool VincularCNJOriginal(int id, const QString &cnj);
    // The extra description's key (an empty key clears it); kind 8, the
    // column's caption, ": " and the description.
    void SalvarDescricaoExtra(int id, const QString &chave, const QString &titulo, const QString &descricao);
    // The extra observation (the caller gives at most 50 characters); no
    // history row.
    void EditarObsExtra(int id, const QString &texto);

private:
    // The statements, by position (scrIntimacao).
    enum TComando {
        cmdAtribuirProcurador = 0,
        cmdSalvarDocumentosIntimacao = 1,
        cmdAtualizarIntimacao = 2,
        cmdAtualizarIDPeticionamento = 3,
        cmdArquivarIntimacao = 4,
        cmdInserirHistorico = 5,
        cmdEditarPrazo = 6,
        cmdVincularCNJOriginal = 7,
        cmdSalvarDescricaoExtra = 8,
        cmdSalvarObsExtra = 9,
    };

    // Whether the act is stored, and then whether its acknowledgment
    // document is missing.
    struct TLocalizada
    {
        bool Existe = false;
        bool SemDocumentos = false;
    };
    TLocalizada LocalizarIntimacao(int ato);
    // The row and its kind-0 history row; false when another workstation
    // stored the act first.
    bool InserirIntimacao(const TTJSPIntimacao &intimacao, bool seguirAnterior);
    void BaixarDocumentos(TTJSPWebService &webService, TTJSPIntimacao &intimacao);
    // Runs the statement in a unit of its own with the history row.
    void ExecutarComHistorico(TComando comando, int id, const QString &texto, int tipo,
                              const QString &observacao = QString());
    void Executar(TComando comando);
    void Definir(const QString &parametro, const QVariant &valor);

    QString FConexao;
    TScriptComandos scrIntimacao;
};
