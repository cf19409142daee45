#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TConsulta;
class TConjuntoDados;

// The data set of a window: the rows of a query (or rows kept only in
// memory) held in memory with a current row, a state and field
// definitions. It is also a table model, so a grid shows it directly.
//
// A data set with SQL opens by running it on its connection; one without SQL
// is an in-memory data set, created empty from its field definitions
// (CriarDados) and filled by the program. Changes are kept in memory only:
// writing rows back to the database is the registration window's work.

enum class TEstadoDados { Inativo, Navegacao, Edicao, Insercao };

// Whole and fractional number types (the types a data set compares and
// aligns as numbers).
bool TipoNumerico(QMetaType::Type tipo);
// The type a value holds; a null of a type keeps that type.
QMetaType::Type TipoDoValor(const QVariant &valor);

// The definition of one field of a data set. A plain value: copying it
// copies every setting.
struct TCampo
{
    QString Nome;
    QMetaType::Type Tipo = QMetaType::QString;
    int Tamanho = 0;                  // length of text fields; 0: not known (fields taken from a result)
    QString Rotulo;                   // column title; empty: the name
    int Largura = 0;                  // display width in characters; 0: not given
    Qt::Alignment Alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    bool Visivel = true;
    bool Obrigatorio = false;         // Gravar refuses a row without a value here
    bool SomenteLeitura = false;      // DefinirValor refuses to change it
    // Kept and copied with the field for the windows that edit and show it.
    QString MascaraEdicao;
    QString FormatoExibicao;
    QString FormatoEdicao;
    QString ValorPadrao;              // default expression text
    QString Restricao;                // custom constraint (SQL condition)
    QString MensagemRestricao;        // message shown when the constraint fails
    // Free for the window that uses the field (a register window keeps the
    // index of the page holding the field's editor here).
    int Tag = 0;
    // A calculated field: no column of the result; its value is computed
    // for each row when the data set opens, with that row current.
    std::function<QVariant(const TConjuntoDados &dados)> Calculo;
    // The text views show for a value, instead of the value itself
    // ("Sim"/"Não" for a yes/no code).
    std::function<QString(const QVariant &valor)> TextoExibicao;

    QString RotuloExibido() const { return Rotulo.isEmpty() ? Nome : Rotulo; }
};

// A field with its name, type and column title; tamanho is the length of a
// text field, largura the display width in characters (0: not given).
TCampo NovoCampo(const QString &nome, QMetaType::Type tipo, const QString &rotulo, bool visivel = true,
                 int tamanho = 0, int largura = 0);

// The position of a row that survives a reopening: the values of the key
// fields of that row (of all its fields when no key fields are set). Empty
// when there was no current row.
using TMarcador = QVariantList;

// What the server gives of the rows of a data set's statement that are not
// read yet (TConjuntoDados::AgregarRestantes).
enum class TAgregacao { Contagem, Soma, Minimo, Maximo };
struct TAgregadoRestante
{
    qlonglong Quantidade = 0;   // rows with a value in the field
    QVariant Valor;             // the sum, smallest or largest value; null when there is none
};

// The registers whose lists are large (debts, their detail, carnês,
// instalments, executions, persons): their windows read them a page at a
// time.
bool TabelaGrande(const QString &tabela);
// The page of those lists: the parameter PAGGRADE of KOLT (default 300;
// 0 reads every row).
int LinhasPorPaginaGrandes();

class TConjuntoDados : public QAbstractTableModel
{
    Q_OBJECT

public:
    // nome becomes the object name, which messages show.
    explicit TConjuntoDados(const QString &nome = QString(), QObject *dono = nullptr);
    ~TConjuntoDados() override;

    // ---- Source
    void DefinirSQL(const QString &sql);
    QString SQL() const { return FSQL; }
    // Connection name; empty means AliasPadrao at the time of opening.
    void DefinirConexao(const QString &conexao);
    QString Conexao() const;
    // A value for the placeholder :nome of the SQL (letter case ignored).
    void DefinirParametro(const QString &nome, const QVariant &valor);
    QVariant Parametro(const QString &nome) const;
    // Every value given by DefinirParametro, by upper-case name.
    const QHash<QString, QVariant> &Parametros() const { return FParametros; }
    int Tag() const { return FTag; }
    void DefinirTag(int tag) { FTag = tag; }

    // Master/detail: a placeholder without its own value takes the value of
    // the master's field of the same name when this data set opens, and an
    // open detail reopens whenever the master's current row changes (a
    // failure to reopen reaches the code that moved the master). Throws
    // EKoltErro when the link would make a circle.
    void DefinirMestre(TConjuntoDados *mestre);
    TConjuntoDados *Mestre() const { return FMestre; }

    // ---- Fields (added and removed only while closed)
    void AdicionarCampo(const TCampo &campo);
    void RemoverCampos();
    const QList<TCampo> &Campos() const { return FCampos; }
    // Index of the field of that name (letter case ignored); -1 when missing.
    int IndiceCampo(const QString &nome) const;
    // Throws EKoltErro when missing.
    const TCampo &Campo(const QString &nome) const;
    // A field's column title, open or closed (the views' titles follow).
    // Throws EKoltErro when the field is missing.
    void DefinirRotulo(const QString &nome, const QString &rotulo);
    // How a field shows its values, open or closed (the views follow): its
    // display format and its text rule (TCampo::FormatoExibicao and
    // TextoExibicao; an empty rule shows the value). Throws EKoltErro when
    // the field is missing.
    void DefinirExibicao(const QString &nome, const QString &formato,
                         std::function<QString(const QVariant &valor)> texto = {});
    // Key fields of the bookmarks, separated by ";".
    void DefinirCamposChave(const QString &campos) { FCamposChave = campos; }
    QString CamposChave() const { return FCamposChave; }

    // ---- Rows on demand
    // With linhas > 0, Abrir reads only the first linhas rows of the SQL and
    // the others come a page at a time when they are needed: a grid
    // scrolling down (canFetchMore/fetchMore), a move past the last row
    // read, IrPara, Localizar or a bookmark of a row not read yet. The SQL
    // must give every row one place (an ORDER BY ending in a unique key); a
    // statement that limits its own rows (LIMIT, ROWS, FETCH, FIRST) is
    // paged as a derived table. A page starts at the last row read:
    // when another connection added or deleted rows before it, the rows
    // read are read again (the current row kept by its bookmark), or, when
    // rows in memory hold changes, EKoltErro asks for a refresh. 0, the
    // default: Abrir reads every row. Taken at the next opening.
    //
    // A row far below the rows read (IrPara, Localizar or a bookmark more
    // than a few pages down), Quantidade, Ultimo and Adicionar do not read
    // the rows before it: the server counts the rows, and the data set holds
    // every row from then on, the ones not read yet empty (LinhaLida false)
    // until the cursor or a view reaches them and their page is read.
    // Localizar and bookmarks ask the server for the row's position first.
    void DefinirLinhasPorPagina(int linhas) { FLinhasPorPagina = qMax(linhas, 0); }
    int LinhasPorPagina() const { return FLinhasPorPagina; }
    // With rows on demand, whether the server counts the rows once the
    // opening's first page is in the views: the count waits for the event
    // loop, so a grid shows its first page without waiting for it, and
    // then gets its whole scroll bar. A count not taken yet (a data set
    // reopened or closed before it, or a failure to count) is taken when
    // something needs it (Quantidade and the rest above). Off by default:
    // the rows then come only as a view scrolls or the cursor asks.
    // Before that count, Localizar of a value far down an order by the key
    // alone does not wait for it: the row is placed from the end, by the
    // rows from it on, and read with its page; the rows between it and
    // the rows read are as many as the values suggest until the count
    // comes, which then adds or takes empty rows above it (the row's
    // number changes, RegistroMudou tells it). Whatever needs every row's
    // place before (Quantidade, Ultimo, Inserir, Adicionar, a row those
    // read cannot reach by value) takes the count first.
    void DefinirContagemAdiada(bool adiada) { FContagemAdiada = adiada; }
    bool ContagemAdiada() const { return FContagemAdiada; }
    // Every row of the SQL is in memory (also when closed).
    bool TodasLidas() const { return FTodasLidas; }
    // Whether the row (from 0, below rowCount) holds its values; false for a
    // row of the server not read yet.
    bool LinhaLida(int linha) const { return linha >= 0 && linha < FLinhas.size() && !FLinhas.at(linha).isEmpty(); }
    // Reads the rows not read yet.
    void LerTodas();
    // Whether the server can summarise the field over the rows not read
    // yet: a column of the result with a plain name (not a calculated field).
    bool AgregavelNoServidor(int campo) const;
    // Asks the server the count of values and the sum, smallest or largest
    // value of the field over the rows of the SQL not read yet, with the
    // same bound values (the SQL as a derived table), in one statement; the
    // rows in memory (with their edits) are the caller's to add. The
    // smallest and largest value may also count the rows read, as the
    // server holds them, while none of them was changed in memory: combined
    // with the rows in memory that gives the same answer, and the server
    // finds it over the whole statement without skipping rows. Nothing when
    // every row is read. Throws EKoltErro for a field the server cannot
    // summarise, EBancoDados when it fails.
    TAgregadoRestante AgregarRestantes(int campo, TAgregacao agregacao) const;

    // ---- Opening and closing
    // Runs the SQL and loads every row (or the first page, see
    // DefinirLinhasPorPagina); the first row becomes current.
    // Without field definitions the fields come from the result (and go
    // away again on closing); defined fields keep their settings and take
    // the result's column of the same name. Throws EBancoDados when the
    // statement fails and EKoltErro when there is no SQL, a placeholder has
    // no value or a defined field is not in the result.
    void Abrir();
    void Fechar();
    // Opens empty from the field definitions (an open data set loses its
    // rows). Throws EKoltErro without fields.
    void CriarDados();
    // Removes every row of an open data set.
    void Esvaziar();
    bool Ativo() const { return FEstado != TEstadoDados::Inativo; }
    TEstadoDados Estado() const { return FEstado; }

    // ---- Cursor. A move first saves a row being edited (Gravar).
    void Primeiro();
    void Proximo();
    void Anterior();
    void Ultimo();
    // Fim: a Proximo went past the last row, Ultimo ran, or there are no
    // rows. Inicio: the same at the other end. Both are true when closed.
    bool Fim() const { return FFim; }
    bool Inicio() const { return FInicio; }
    // The current row, from 0; -1 when there is none.
    int Linha() const { return FLinha; }
    void IrPara(int linha);
    // Every row: with rows on demand the server counts the rows not read.
    int Quantidade() const;
    // No row, without asking the server to count.
    bool Vazio() const { return FLinhas.isEmpty(); }
    // Whether a row comes after the row (from 0), without asking the server
    // to count: true while rows of the server are not read yet.
    bool HaLinhaDepois(int linha) const { return linha + 1 < FLinhas.size() || !FTodasLidas; }
    // The rows read into memory (with those added in memory), without
    // reading more.
    int QuantidadeLida() const { return int(FLinhas.size()) - FNaoLidas; }
    // Moves to the first row whose fields (names separated by ";") hold
    // exactly the values (one value, or a QVariantList with one per field).
    // False, and the cursor stays, when no row matches.
    bool Localizar(const QString &campos, const QVariant &valores);

    // ---- Values of the current row (null when there is none)
    QVariant Valor(const QString &campo) const;
    QVariant Valor(int indice) const;
    // Only in edit or insert. The value is converted to the field's type;
    // EErroConversao when it does not convert.
    void DefinirValor(const QString &campo, const QVariant &valor);
    void DefinirValor(int indice, const QVariant &valor);
    // The value the current row held before the edit in progress began
    // (null in a row being inserted); outside an edit, Valor.
    QVariant ValorOriginal(const QString &campo) const;
    QVariant ValorOriginal(int indice) const;

    // ---- Editing in memory
    // Edits the current row (on an empty data set: Adicionar).
    void Editar();
    // A new row before the current one.
    void Inserir();
    // A new row after the last one.
    void Adicionar();
    // Keeps the row being edited or inserted. Throws EKoltErro, and stays in
    // edit, when a required field has no value.
    void Gravar();
    // Drops the changes; a row being inserted goes away.
    void Cancelar();

    // ---- Bookmarks
    TMarcador Marcador() const;
    bool MarcadorValido(const TMarcador &marcador) const;
    // Throws EKoltErro when no row matches.
    void IrParaMarcador(const TMarcador &marcador);

    // ---- Views and details. Counted: while disabled, views and details get
    // no notice of each change; the last enable resets the views once and
    // tells the details the current row changed.
    void DesabilitarControles();
    void HabilitarControles();
    bool ControlesDesabilitados() const { return FDesabilitados > 0; }

    // ---- Table model
    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor, int papel = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
    // A view asks the next page of a data set opened with rows on demand. A
    // failure to read stops the view's asking; the next move of the cursor
    // that needs the rows tries again and reports it.
    bool canFetchMore(const QModelIndex &pai) const override;
    void fetchMore(const QModelIndex &pai) override;

signals:
    // The current row changed, or the data set opened, closed or emptied.
    void RegistroMudou();

private:
    void ExigirAtivo() const;
    void ExigirFechado() const;
    void ExigirEdicao() const;
    int IndiceCampoExigido(const QString &nome) const;
    QList<int> IndicesCampos(const QString &campos) const;
    int ProcurarLinha(const QList<int> &indices, const QVariantList &valores, int desde) const;
    QVariant Nulo(int indice) const;
    QVariant Convertido(int indice, const QVariant &valor) const;
    void VincularParametros(TConsulta &consulta) const;
    void ComecarInsercao(int posicao);
    void GravarSeEmEdicao();
    void MoverPara(int linha, bool inicio, bool fim);
    void AvisarRegistroMudou();
    void AbrirVazio();
    void DescartarLinhas(TEstadoDados estado);
    void ComecarReset();
    void TerminarReset();
    QList<int> IndicesDoMarcador() const;
    void MestreMudou();
    void CalcularCampos(int desde = 0, int ate = -1);
    QString SQLDesde(int deslocamento, int quantidade) const;
    QString SQLPaginavel() const;
    QString Desempate(const QString &direcao = QString()) const;
    bool AprenderDesempate();
    void AbrirPrimeiraPagina();
    QString FaixasNaoLidas() const;
    // Rows on demand far from the rows read (see DefinirLinhasPorPagina).
    int PosicaoServidor(int linha) const;
    int LinhaDaPosicao(int posicao) const;
    bool Longe(int linha) const;
    void Espalhar(qlonglong total = -1) const;
    void AjustarLacuna(qlonglong total) const;
    int ConfirmarContagem(int linha) const;
    int LocalizarPeloFim(int campo, const QVariant &valor) const;
    qlonglong LacunaEstimada(int campo, const QVariant &valor, qlonglong minimo) const;
    void CondicoesDaOrdem(int campo, QString &antes, QString &depois) const;
    qlonglong ContarAte(const QString &onde, const QVariant &valor, const QVariant &limite, qlonglong maximo) const;
    void AgendarContagem();
    void ContarAgendada(quint64 abertura);
    int OrdemSimples(bool *descendente = nullptr) const;
    int OrdemPelaChave(bool *descendente = nullptr) const;
    int LerPorChave(int inicio, int fim, int linha) const;
    int LerFaixaPorValor(int de, int quantidade, const QVariant &limite, bool maiores, bool incluso) const;
    bool LerPagina(int linha, bool podeRecomecar) const;
    void Recomecar() const;
    int PosicaoNoServidor(const QList<int> &indices, const QVariantList &valores) const;
    int PosicaoPelaOrdem(int campo, const QVariant &valor, qlonglong &total) const;
    int PosicaoContandoDoFim(const QString &depois, const QVariant &vinculo, qlonglong total) const;
    void LerVizinha(int passo);
    bool BuscavelNoServidor(const QList<int> &indices) const;
    mutable int FRecomecos = 0;             // Recomecar under way
    // Stops a reading at a row (as read, before its calculated fields).
    using TParada = std::function<bool(const QVariantList &linha)>;
    static QVariantList LinhaDaConsulta(const TConsulta &consulta, const QList<TCampo> &campos, const QList<int> &colunas);
    static QList<QVariantList> LerLinhas(TConsulta &consulta, const QList<TCampo> &campos, const QList<int> &colunas,
                                         const TParada &parar = {}, bool *parou = nullptr);
    bool LerMais(int quantidade, const TParada &parar = {}) const;
    bool LerMaisPelaChave(int quantidade, const TParada &parar) const;
    QList<QVariantList> LerPorValor(const QString &onde, const QString &ordem, int quantidade, const QVariant &limite,
                                    const QVariant &chave = QVariant(), const TParada &parar = {},
                                    bool *parou = nullptr) const;
    void AcrescentarLidas(const QList<QVariantList> &novas, bool ultimas) const;
    bool MesmaLinha(const QVariantList &linha, const QVariantList &outra) const;
    bool LerDeNovo(int linhas, bool todas);
    int LerAte(int linha) const;
    int ProcurarLendo(const QList<int> &indices, const QVariantList &valores) const;

    QString FSQL;
    QString FConexao;
    QHash<QString, QVariant> FParametros;   // by upper-case name
    int FTag = 0;
    QPointer<TConjuntoDados> FMestre;
    QMetaObject::Connection FLigacaoMestre;

    QList<TCampo> FCampos;
    bool FCamposDoResultado = false;        // fields made by Abrir from the result
    QString FCamposChave;

    QList<QVariantList> FLinhas;
    // Rows on demand: the page size, whether the SQL has no more rows, how
    // many rows of it were read (where the next page starts, whatever the
    // edits in memory), and for each field the name of its column in the
    // result (empty for a calculated field).
    int FLinhasPorPagina = 0;
    bool FTodasLidas = true;
    int FLidasDoServidor = 0;
    QStringList FColunasResultado;
    QString FDesempate;                     // see Desempate
    QString FDesempateDe;                   // the SQL and key it was learned for
    QList<int> FColunas;                    // each field's column of the result; -1: calculated
    bool FFalhaAoLer = false;               // a view's fetchMore failed: views stop asking
    QVariantList FUltimaLida;               // the last row read, as the server gave it
    bool FAlteradasEmMemoria = false;       // rows kept (Gravar) since the opening
    // Rows on demand far down: FLinhas holds every row of the server, those
    // not read yet empty (FNaoLidas of them). FInseridas: the rows inserted
    // in memory (not of the server), ascending.
    // Spread before the count (FProvisorio, LocalizarPeloFim): the rows
    // from FAncora on are the last rows of the server, in their places from
    // the end; the empty rows before FAncora, down to the rows read from the
    // first one, are a guess until the count comes (AjustarLacuna).
    bool FEspalhado = false;
    bool FProvisorio = false;
    int FNaoLidas = 0;
    bool FContagemAdiada = false;
    int FAncora = 0;
    quint64 FAberturas = 0;                 // openings and closings: a count waiting for one not taken after another
    QList<int> FInseridas;
    int FMudancasEmCurso = 0;               // changes of the rows being told to the views
    QVariantList FEdicao;                   // values of the row being edited
    TEstadoDados FEstado = TEstadoDados::Inativo;
    int FLinha = -1;
    int FLinhaAntesInsercao = -1;
    bool FInicio = true;
    bool FFim = true;
    int FDesabilitados = 0;
};

// Keeps a data set's views and details still while a block fills or moves
// it: disables the controls on creation and enables them again when the
// block is left, also by an error, so that a grid is never left frozen.
//
// Enabling tells the views and details; a detail that fails to reopen
// then throws. Leaving the block normally, that error reaches the caller
// (hence the destructor that may throw); leaving it by another error, the
// first error is the one the caller sees and the second is dropped.
class TControlesDesabilitados
{
public:
    explicit TControlesDesabilitados(TConjuntoDados &conjunto);
    ~TControlesDesabilitados() noexcept(false);

    TControlesDesabilitados(const TControlesDesabilitados &) = delete;
    TControlesDesabilitados &operator=(const TControlesDesabilitados &) = delete;

private:
    TConjuntoDados &FConjunto;
    int FErrosAoCriar;   // errors under way when the block began
};
