#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The settings of the electronic execution configuration window, tab by
// tab, over the filing configuration (LerConfiguracao, GravarConfiguracao)
// and the registers the window edits. No widgets here: the window shows
// and collects, this class checks and writes.

// Tab "Geral": the institution, the certificates or the MNI credentials,
// the proxy and the filing options.
struct TDadosGeralAjuizamento
{
    QString Nome;          // 6
    QString Logradouro;    // 7
    QString Numero;        // 8
    QString Complemento;   // 9
    QString Bairro;        // 10
    QString Municipio;     // 11
    QString UF;            // 12
    QString CEP;           // 13, digits only when stored
    QString CNPJ;          // 14, digits only when stored
    QString Certificado;   // 23
    QString Usuario;       // 29
    QString Senha;         // 30, in the clear here, encrypted when stored
    bool UsarProxy = false;      // 17
    QString Proxy;               // 18
    bool AdicionarTitular = true;   // 34
    QList<int> Mobiliario;          // 19: the ids of the checked party types
    QList<int> Imobiliario;         // 20
    QList<int> PrecosPublicos;      // 33
    bool VincularProcurador = false;   // 21
    bool AssinarCDA = false;           // 36
    QString CertificadoCDA;            // 37
    bool GerarPeticao = false;         // 38
    // Rio de Janeiro: the four codes typed in place of the São Paulo tabs.
    bool CodigosRJ = false;
    QString Localidade;    // 1
    QString Classe;        // 4
    QString Competencia;   // 2
    QString Assunto;       // 5
};

// Tab "Intimacões".
struct TDadosIntimacoesAjuizamento
{
    bool ArquivarAutomaticamente = false;   // 25
    QString MotivoArquivamento;             // 26, the motive's key
    QString DescricaoClassificacao;         // 27
    QString DescricaoObservacao;            // 31
    int ModoAtribuicao = 0;                 // 35
};

// A tribute of tab "Assunto" with its linked subject (0 when none).
struct TTributoAssunto
{
    QString Tributo;
    int Assunto = 0;
};

// How a party type of the technical register (DRYX_SOCIOS_TP, keyed by
// module and id) becomes a party of a filing: only the types marked
// exclusive, in their order, each with every person of its kind or not.
struct TTipoParteAjuizamento
{
    QString Modulo;
    int IdSocioTp = 0;
    bool Exclusivo = false;   // EXCLUSIVO "S"/"N"
    int Ordem = 0;            // ORDEM_AJUIZAMENTO
    bool Todos = false;       // TODOS "S"/"N"
};

// A party type offered on the co-responsible list of its module:
// "PONF" (Mobiliário, id 19), "IPTU" (Imobiliário, 20), "ZOC" (Preços
// Públicos, 33).
struct TTipoCoResponsavel
{
    QString Modulo;
    int Id = 0;
    QString Descricao;
};

class TConfigEnvioAjuizamento
{
public:
    static inline const QString TituloCampos = QStringLiteral("Campo Não Preenchido");
    static inline const QString TituloCriacaoVara = QStringLiteral("Criação de vara para ajuizamento eletrônico");

    // ---- Tab "Geral"
    // The stored settings, the institution's blanks filled from the client
    // record.
    static TDadosGeralAjuizamento LerGeral(bool codigosRJ);
    // The messages of the required fields left blank, in their order.
    static QStringList CamposNaoPreenchidos(const TDadosGeralAjuizamento &dados);
    // Writes the tab in one unit. Blank required fields: ERecusa
    // (TituloCampos) with all their messages, one a line, and nothing
    // written.
    static void SalvarGeral(const TDadosGeralAjuizamento &dados);
    // The party types of the three modules with co-responsible lists, in
    // the order of the party-type list (exclusive first, then by filing
    // order).
    static QList<TTipoCoResponsavel> TiposCoResponsaveis();
    // "1,5" as ids; texts that are no number are left out.
    static QList<int> Ids(const QString &lista);

    // ---- "Partes do Processo": writes the three filing columns of the
    // party type. Throws EKoltErro when the type is gone.
    static void GravarTipoParte(const TTipoParteAjuizamento &tipo);

    // ---- Tabs "Foro", "Competência", "Classe", "Assunto"
    static void SalvarForo(int foro);
    // The local court (KOLT_VARAS) of the court's vara, when one exists.
    static std::optional<int> VaraLocal(int nrVara);
    // The notice shown before a local court is created.
    static QString AvisoCriacaoVara(int nrVara, const QString &descricao);
    // Saves the vara's competence (id 2) and its local court (id 3) in one
    // unit, creating the local court when the court's vara has none yet:
    // under a lock by name, so that two clerks choosing one vara make one
    // row. The municipality is that of the configured forum. Returns the
    // local court's id.
    static int SalvarCompetencia(int foro, int nrVara, const QString &descricao, int competencia);
    // The local court of the court's vara on the connection, created when
    // missing, under that lock (held to the end of the connection's open
    // unit, or of its own): ID_ENDERECO -1, the forum's municipality ('0'
    // when unknown), the description's first 60 characters trimmed.
    static int VaraLocalCriada(const QString &conexao, int foro, int nrVara, const QString &descricao);
    static void SalvarClasse(int classe);
    static void SalvarAssunto(int assunto);

    // The tributes with their subjects, by module and description.
    static QList<TTributoAssunto> TributosAssuntos();
    // Links each tribute to the subject (added or updated) and audits each.
    static void VincularTributos(const QStringList &tributos, int assunto);
    // Unlinks each tribute that has a subject and audits each.
    static void DesvincularTributos(const QStringList &tributos);

    // ---- Tab "Dados Acessórios": "Exibir?" of a digital document type,
    // of a miscellaneous petition type, or of a class in every category.
    enum class TListaExibir { TiposDocumento, TiposPeticao, Classes };
    static void GravarExibir(TListaExibir lista, int id, bool exibir);

    // ---- Tab "Intimacões"
    static TDadosIntimacoesAjuizamento LerIntimacoes();
    static void SalvarIntimacoes(const TDadosIntimacoesAjuizamento &dados);
    // Key words of the subpoena desk: added as typed (at most 100
    // characters), removed by id.
    static void AdicionarPalavraChave(const QString &palavra);
    static void RemoverPalavraChave(int id);
};
