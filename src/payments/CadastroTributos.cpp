/*
 * Keeps the tax register: the tax list, the law lines of each tax, and which taxes are blocked for
 * which user. The class holds two datasets, one for taxes and one for the law lines of a single
 * tax, while edits travel through plain records. Ler fills such a record, and Salvar takes both it
 * and the changed one, so that the differences can be written to a memory table in the transaction
 * that updates the row. SalvarLei does the same for law lines. AbrirLeis has to supply the tax
 * before the law dataset is opened, and GarantirColunas adds the columns that the tax queries
 * name.
 */
#include "CadastroTributos.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "ServicosDicionario.h"

#include <QLoggingCategory>

namespace {

const QString cadtrib_Verificacao = QStringLiteral("Verificação");
const QString cadtrib_MemoriaTributos = QStringLiteral("ZEQ_TRIBUTOS_M");
const QString cadtrib_MemoriaLeis = QStringLiteral("ZEQ_TRIBUTOS_LEIS_M");
// Both blocking queries bind this module: one finds the users with access to it, the other its
// taxes.
const QString cadtrib_ModuloBloqueio = QStringLiteral("ZOC");

// The left join keeps taxes without a court code in the list; their DS_TRIBUTO_TJRJ comes back
// null.
const QString cadtrib_SQLTributos = QStringLiteral(
    "select t.MODULO, t.TRIBUTO, t.DESCRICAO, t.ID_TRIBUTO_TJRJ, j.DS_TRIBUTO_TJRJ, t.OPCOES_ATUALIZACAO, "
    "t.NATUREZA_COBRANCA, t.ST_TRIBUTO, t.RESUMO_FUNDAMENTO "
    "from ZEQ_TRIBUTOS t left join ZEQ_TRIBUTOS_TJRJ j on j.ID_TRIBUTO_TJRJ = t.ID_TRIBUTO_TJRJ order by t.TRIBUTO");

const QString cadtrib_SQLLeis = QStringLiteral(
    "select TRIBUTO, LINHA, REFERENCIA, ARTIGO, PARAGRAFO, INCISO, LEI from ZEQ_TRIBUTOS_LEIS "
    "where TRIBUTO = :TRIBUTO order by LINHA");

// Null and empty text become the same here, so a column read as null and a box left empty compare
// as equal when memory rows are decided.
QString cadtrib_Texto(const QVariant &valor)
{
    return ValorNulo(valor) ? QString() : TextoDoCampo(valor);
}

// One column added in its own unit; the server's refusal is left behind.
void cadtrib_Coluna(const QString &coluna, const QString &tipo, const QString &depois = QString())
{
    // The existence check sits inside the try as well, so an EKoltErro from it also ends as a
    // warning and the caller goes on. Other exception types pass through.
    try {
        if (ExisteCampo(AliasPadrao, QStringLiteral("ZEQ_TRIBUTOS"), coluna))
            return;
        // The new column is confirmed before the follow-up statement runs, because that statement
        // already uses it. An existing column returned earlier, so the follow-up never overwrites
        // values in a column that was there before.
        TTransacao transacao(AliasPadrao);
        CreateTableField(AliasPadrao, QStringLiteral("ZEQ_TRIBUTOS"), coluna, tipo);
        transacao.Confirmar();
        if (!depois.isEmpty())
            ExecutarSQL(AliasPadrao, depois, {});
    } catch (const EKoltErro &erro) {
        qWarning("ZEQ_TRIBUTOS.%s não foi criado: %s", qPrintable(coluna), erro.what());
    }
}

// A memory row when the texts differ.
void cadtrib_Memoria(const QString &tabela, int tamanhoChave, const QString &chave, const QString &campo,
                     const QString &antigo, const QString &novo)
{
    // In Qt a null QString equals an empty one, so going from one to the other writes no row.
    if (antigo == novo)
        return;
    // The new text is passed before the old one, the reverse of this function's own parameters.
    // Swapping them would turn the recorded change round.
    TF_Mem::AddMemoria(nullptr, nullptr, tamanhoChave, novo, antigo, campo, chave, tabela);
}

// Null gives an empty text and not "0", so clearing a code of 5 is recorded as "5" to "", distinct
// from a change to code 0.
QString cadtrib_Id(const QVariant &valor)
{
    return ValorNulo(valor) ? QString() : QString::number(valor.toInt());
}

} // namespace

// Packs the three flags as fine, interest and correction, in that order. The letters are inverted
// against the flags: '0' means do not update. With only NaoAtualizarJuros set the result is "101".
QString TTributoEdicao::OpcoesAtualizacao() const
{
    const auto letra = [](bool naoAtualizar) { return naoAtualizar ? QLatin1Char('0') : QLatin1Char('1'); };
    return QString() + letra(NaoAtualizarMulta) + letra(NaoAtualizarJuros) + letra(NaoAtualizarCorrecao);
}

// Reverse of OpcoesAtualizacao: "010" sets the flags for fine and correction and clears the one
// for interest. An empty text leaves the flags as they were, while a missing second or third
// letter clears its flag, which means update.
void TTributoEdicao::LerOpcoes(const QString &opcoes)
{
    if (opcoes.isEmpty())
        return;
    NaoAtualizarMulta = opcoes.at(0) == QLatin1Char('0');
    NaoAtualizarJuros = opcoes.size() > 1 && opcoes.at(1) == QLatin1Char('0');
    NaoAtualizarCorrecao = opcoes.size() > 2 && opcoes.at(2) == QLatin1Char('0');
}

// Declares the fields of both datasets and ties each to its query. The names have to match the
// columns selected in cadtrib_SQLTributos and cadtrib_SQLLeis, so a column added to a query needs
// its field here.
TCadastroTributos::TCadastroTributos() : FTributos(QStringLiteral("qryTributos")), FLeis(QStringLiteral("qryLeis"))
{
    const auto campo = [](TConjuntoDados &dados, const QString &nome, QMetaType::Type tipo, const QString &rotulo,
                          bool visivel = true) {
        dados.AdicionarCampo(NovoCampo(nome, tipo, rotulo, visivel));
    };
    campo(FTributos, QStringLiteral("MODULO"), QMetaType::QString, QStringLiteral("Módulo"));
    campo(FTributos, QStringLiteral("TRIBUTO"), QMetaType::QString, QStringLiteral("Tributo"));
    campo(FTributos, QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição"));
    campo(FTributos, QStringLiteral("ID_TRIBUTO_TJRJ"), QMetaType::Int, QStringLiteral("Código TJ"), false);
    campo(FTributos, QStringLiteral("DS_TRIBUTO_TJRJ"), QMetaType::QString, QStringLiteral("Tributo TJ"));
    campo(FTributos, QStringLiteral("OPCOES_ATUALIZACAO"), QMetaType::QString, QStringLiteral("Opções"), false);
    TCampo natureza = NovoCampo(QStringLiteral("NATUREZA_COBRANCA"), QMetaType::Int, QStringLiteral("Natureza da Cobrança"));
    // Only 1 reads as "Não Tributária"; 0 and null both show "Tributária", since toInt gives 0 for
    // null.
    natureza.TextoExibicao = [](const QVariant &valor) {
        return valor.toInt() == 1 ? QStringLiteral("Não Tributária") : QStringLiteral("Tributária");
    };
    FTributos.AdicionarCampo(natureza);
    TCampo ativo = NovoCampo(QStringLiteral("ST_TRIBUTO"), QMetaType::Int, QStringLiteral("Ativo"));
    // Same reading for the active flag: 1 is "Sim", anything else, null included, is "Não". Salvar
    // does not write this column.
    ativo.TextoExibicao = [](const QVariant &valor) {
        return valor.toInt() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
    };
    FTributos.AdicionarCampo(ativo);
    campo(FTributos, QStringLiteral("RESUMO_FUNDAMENTO"), QMetaType::QString, QStringLiteral("Resumo"), false);
    campo(FLeis, QStringLiteral("TRIBUTO"), QMetaType::QString, QStringLiteral("Tributo"), false);
    campo(FLeis, QStringLiteral("LINHA"), QMetaType::Int, QStringLiteral("Linha"));
    campo(FLeis, QStringLiteral("REFERENCIA"), QMetaType::QString, QStringLiteral("Descrição"));
    campo(FLeis, QStringLiteral("ARTIGO"), QMetaType::QString, QStringLiteral("Artigo"));
    campo(FLeis, QStringLiteral("PARAGRAFO"), QMetaType::QString, QStringLiteral("Parágrafo"));
    campo(FLeis, QStringLiteral("INCISO"), QMetaType::QString, QStringLiteral("Inciso"));
    campo(FLeis, QStringLiteral("LEI"), QMetaType::QString, QStringLiteral("Lei"));
    FTributos.DefinirConexao(AliasPadrao);
    FTributos.DefinirSQL(cadtrib_SQLTributos);
    FTributos.DefinirCamposChave(QStringLiteral("TRIBUTO"));
    FLeis.DefinirConexao(AliasPadrao);
    FLeis.DefinirSQL(cadtrib_SQLLeis);
    // LINHA is enough as the key because the query returns the lines of one tax only.
    FLeis.DefinirCamposChave(QStringLiteral("LINHA"));
}

// Each column is handled apart, so one that the server refuses does not keep the next from being
// tried.
void TCadastroTributos::GarantirColunas()
{
    // Rows that exist when the column is created get '111', meaning that fine, interest and
    // correction are all updated.
    cadtrib_Coluna(QStringLiteral("OPCOES_ATUALIZACAO"), QStringLiteral("CHAR(3) NOT NULL"),
                   QStringLiteral("update zeq_tributos set opcoes_atualizacao = '111'"));
    // The long text type is asked of the connection's dialect, as its name depends on the database
    // in use.
    cadtrib_Coluna(QStringLiteral("RESUMO_FUNDAMENTO"), TDialeto::DaConexao(AliasPadrao).TipoTextoLongo());
    cadtrib_Coluna(QStringLiteral("NATUREZA_COBRANCA"), QStringLiteral("DM_LOGICO_NAO"));
}

// Reloads the list and tries to stay on the same row. The bookmark has to be taken before Fechar,
// and it is checked after reopening because the row may have gone in the meantime.
void TCadastroTributos::AbrirTributos()
{
    const TMarcador marcador = FTributos.Ativo() ? FTributos.Marcador() : TMarcador();
    FTributos.Fechar();
    FTributos.Abrir();
    if (FTributos.MarcadorValido(marcador))
        FTributos.IrParaMarcador(marcador);
}

// Reads one tax afresh from the database, not from the open list, and adds the voluntary payment
// flag from the details table. The result serves as the "antes" of Salvar.
TTributoEdicao TCadastroTributos::Ler(const QString &tributo) const
{
    TTributoEdicao t;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select MODULO, TRIBUTO, DESCRICAO, ID_TRIBUTO_TJRJ, OPCOES_ATUALIZACAO, "
                                     "NATUREZA_COBRANCA, RESUMO_FUNDAMENTO from ZEQ_TRIBUTOS where TRIBUTO = :TRIBUTO"));
    consulta.Vincular(QStringLiteral("TRIBUTO"), tributo);
    consulta.Executar();
    if (!consulta.Proximo())
        throw EKoltErro(QStringLiteral("O tributo %1 não existe mais.").arg(tributo));
    t.Modulo = cadtrib_Texto(consulta.Valor(0));
    t.Tributo = cadtrib_Texto(consulta.Valor(1));
    t.Descricao = cadtrib_Texto(consulta.Valor(2));
    // Null is kept as null and not turned into 0, because Salvar tells a missing court code from a
    // number.
    t.IdTributoTJ = ValorNulo(consulta.Valor(3)) ? QVariant() : QVariant(consulta.Valor(3).toInt());
    // The column is CHAR(3), which may come padded with blanks; trimming makes a blank value
    // empty, and LerOpcoes then keeps the flags' initial values.
    t.LerOpcoes(cadtrib_Texto(consulta.Valor(4)).trimmed());
    t.Natureza = consulta.Valor(5).toInt();
    t.Resumo = cadtrib_Texto(consulta.Valor(6));

    // Of several detail rows the one with the lowest REFERENCIAL counts. With none, Detalhe is
    // left untouched, and Salvar inserts a row when it finds it null.
    TConsulta detalhe(AliasPadrao);
    detalhe.Preparar(QStringLiteral("select REFERENCIAL, PAG_VOLUNTARIO from ZEQ_TRIBUTOS_DETALHES "
                                    "where TRIBUTO = :TRIBUTO order by REFERENCIAL"));
    detalhe.Vincular(QStringLiteral("TRIBUTO"), tributo);
    detalhe.Executar();
    if (detalhe.Proximo()) {
        t.Detalhe = detalhe.Valor(0).toInt();
        t.PagVoluntario = cadtrib_Texto(detalhe.Valor(1)) == QLatin1String("S");
    }
    return t;
}

// Updates an existing tax; it never inserts into ZEQ_TRIBUTOS. The row is found by novo.Tributo,
// so the code itself cannot be changed here. All refusals come before the first write, and "antes"
// must be the record as read, since it supplies the old values and the detail row's number.
void TCadastroTributos::Salvar(const TTributoEdicao &antes, const TTributoEdicao &novo, bool rio)
{
    if (novo.Descricao.trimmed().isEmpty())
        throw ERecusa(cadtrib_Verificacao, QStringLiteral("A Descrição do Tributo deve ser informada!"));
    if (novo.Tributo.isEmpty())
        throw ERecusa(cadtrib_Verificacao, QStringLiteral("O Código do Tributo deve ser informado!"));
    // Counts characters without outer blanks: "A " has one and is refused, and so is a code made
    // only of blanks, which passes the isEmpty test above.
    if (novo.Tributo.trimmed().size() < 2)
        throw ERecusa(cadtrib_Verificacao,
                      QStringLiteral("O Código do Tributo deverá ser preenchido com ao menos 2 Caracteres válidos"));
    // The court code is mandatory only when the caller passes rio as true.
    if (rio && ValorNulo(novo.IdTributoTJ))
        throw ERecusa(QStringLiteral("Verirficação"),
                      QStringLiteral("O Código do Tributo do Tribunal de Justiça deve ser informado!"));

    // Done before the transaction opens, so that the table is ready for the memory rows written
    // inside it. The 13 is the key size also given in each cadtrib_Memoria call for this table.
    TF_Mem::GarantirTabelaMemoria(cadtrib_MemoriaTributos, 13);
    TTransacao transacao(AliasPadrao);
    QVariant detalhe = antes.Detalhe;
    const QString letraAntes = antes.PagVoluntario ? QStringLiteral("S") : QStringLiteral("N");
    const QString letraNova = novo.PagVoluntario ? QStringLiteral("S") : QStringLiteral("N");
    // No detail row was read, so one is created with a number drawn inside this same transaction.
    // This branch writes no memory row for PAG_VOLUNTARIO; only a change to an existing row is
    // recorded.
    if (ValorNulo(detalhe)) {
        detalhe = ProximoNumeroTravado(AliasPadrao, QStringLiteral("ZEQ_TRIBUTOS_DETALHES"), QStringLiteral("REFERENCIAL"),
                                       false, QString());
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into ZEQ_TRIBUTOS_DETALHES (REFERENCIAL, TRIBUTO, COMPETENCIA, PAG_VOLUNTARIO) "
                                   "values (:REFERENCIAL, :TRIBUTO, '000000', :PAG)"),
                    {{QStringLiteral("REFERENCIAL"), detalhe}, {QStringLiteral("TRIBUTO"), novo.Tributo},
                     {QStringLiteral("PAG"), letraNova}});
    } else {
        cadtrib_Memoria(cadtrib_MemoriaTributos, 13, novo.Tributo, QStringLiteral("PAG_VOLUNTARIO"), letraAntes, letraNova);
        ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_TRIBUTOS_DETALHES set PAG_VOLUNTARIO = :PAG where REFERENCIAL = :REFERENCIAL"),
                    {{QStringLiteral("PAG"), letraNova}, {QStringLiteral("REFERENCIAL"), detalhe}});
    }

    TConsulta grava(AliasPadrao);
    grava.Preparar(QStringLiteral("update ZEQ_TRIBUTOS set DESCRICAO = :DESCRICAO, ID_TRIBUTO_TJRJ = :TJ, "
                                  "OPCOES_ATUALIZACAO = :OPCOES, NATUREZA_COBRANCA = :NATUREZA, RESUMO_FUNDAMENTO = :RESUMO "
                                  "where TRIBUTO = :TRIBUTO"));
    grava.Vincular(QStringLiteral("DESCRICAO"), novo.Descricao);
    // A missing code is bound as a null that still carries the Int type, not as an untyped
    // QVariant.
    grava.Vincular(QStringLiteral("TJ"), ValorNulo(novo.IdTributoTJ) ? QVariant(QMetaType(QMetaType::Int)) : novo.IdTributoTJ);
    grava.Vincular(QStringLiteral("OPCOES"), novo.OpcoesAtualizacao());
    grava.Vincular(QStringLiteral("NATUREZA"), novo.Natureza);
    grava.Vincular(QStringLiteral("RESUMO"), TextoOuNulo(novo.Resumo));
    grava.Vincular(QStringLiteral("TRIBUTO"), novo.Tributo);
    grava.ExecutarUmaLinha();

    const QString &chave = novo.Tributo;
    cadtrib_Memoria(cadtrib_MemoriaTributos, 13, chave, QStringLiteral("DESCRICAO"), antes.Descricao, novo.Descricao);
    cadtrib_Memoria(cadtrib_MemoriaTributos, 13, chave, QStringLiteral("ID_TRIBUTO_TJRJ"), cadtrib_Id(antes.IdTributoTJ),
                    cadtrib_Id(novo.IdTributoTJ));
    // The packed letters are compared, so several changed flags make one row, such as "111" to
    // "001".
    cadtrib_Memoria(cadtrib_MemoriaTributos, 13, chave, QStringLiteral("OPCOES_ATUALIZACAO"), antes.OpcoesAtualizacao(),
                    novo.OpcoesAtualizacao());
    cadtrib_Memoria(cadtrib_MemoriaTributos, 13, chave, QStringLiteral("NATUREZA_COBRANCA"), QString::number(antes.Natureza),
                    QString::number(novo.Natureza));
    // Only the first 250 characters are compared and recorded; the column itself receives the full
    // text.
    cadtrib_Memoria(cadtrib_MemoriaTributos, 13, chave, QStringLiteral("RESUMO_FUNDAMENTO"), antes.Resumo.left(250),
                    novo.Resumo.left(250));
    // The detail row, the tax and the memory rows are confirmed together; an exception before this
    // point skips the confirmation.
    transacao.Confirmar();
}

// The dataset is closed before the parameter changes and then opened again, so it holds the lines
// of this tax alone.
void TCadastroTributos::AbrirLeis(const QString &tributo)
{
    FLeis.Fechar();
    FLeis.DefinirParametro(QStringLiteral("TRIBUTO"), tributo);
    FLeis.Abrir();
}

int TCadastroTributos::ProximaLinha(const QString &tributo) const
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(LINHA), 0) + 1 from ZEQ_TRIBUTOS_LEIS where TRIBUTO = :TRIBUTO"),
                         {{QStringLiteral("TRIBUTO"), tributo}})
        .toInt();
}

// linhaAnterior chooses the operation: 0 inserts a new line, any other value edits the line that
// has that number, which may be renumbered at the same time.
void TCadastroTributos::SalvarLei(const TLeiTributo &antes, const TLeiTributo &nova, int linhaAnterior)
{
    if (nova.Linha <= 0)
        throw ERecusa(QStringLiteral("Validar Linha"), QStringLiteral("O Número da linha dever maior ou igual a 1(um)"));
    TF_Mem::GarantirTabelaMemoria(cadtrib_MemoriaLeis, 2);
    TTransacao transacao(AliasPadrao);
    // An edit that keeps its number skips the check, as it would find its own row. A new line is
    // always checked, because its number is at least 1 and linhaAnterior is 0.
    if (nova.Linha != linhaAnterior) {
        const QVariant existe = ValorUnicoSQL(
            AliasPadrao, QStringLiteral("select count(*) from ZEQ_TRIBUTOS_LEIS where TRIBUTO = :TRIBUTO and LINHA = :LINHA"),
            {{QStringLiteral("TRIBUTO"), nova.Tributo}, {QStringLiteral("LINHA"), nova.Linha}});
        if (existe.toInt() > 0)
            throw ERecusa(QStringLiteral("Validar Numeração"), QStringLiteral("Já existe outra linha com esta numeração"));
    }
    const TValoresSQL valores{{QStringLiteral("TRIBUTO"), nova.Tributo},
                              {QStringLiteral("LINHA"), nova.Linha},
                              {QStringLiteral("REFERENCIA"), TextoOuNulo(nova.Referencia)},
                              {QStringLiteral("ARTIGO"), TextoOuNulo(nova.Artigo)},
                              {QStringLiteral("PARAGRAFO"), TextoOuNulo(nova.Paragrafo)},
                              {QStringLiteral("INCISO"), TextoOuNulo(nova.Inciso)},
                              {QStringLiteral("LEI"), TextoOuNulo(nova.Lei)}};
    if (linhaAnterior == 0) {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into ZEQ_TRIBUTOS_LEIS (TRIBUTO, LINHA, REFERENCIA, ARTIGO, PARAGRAFO, INCISO, LEI) "
                                   "values (:TRIBUTO, :LINHA, :REFERENCIA, :ARTIGO, :PARAGRAFO, :INCISO, :LEI)"),
                    valores);
    } else {
        TConsulta grava(AliasPadrao);
        grava.Preparar(QStringLiteral("update ZEQ_TRIBUTOS_LEIS set LINHA = :LINHA, REFERENCIA = :REFERENCIA, "
                                      "ARTIGO = :ARTIGO, PARAGRAFO = :PARAGRAFO, INCISO = :INCISO, LEI = :LEI "
                                      "where TRIBUTO = :TRIBUTO and LINHA = :LINHA_ANTERIOR"));
        // Also binds TRIBUTO, which this statement uses in its where clause and not among the
        // columns it sets.
        for (const auto &[nome, valor] : valores)
            grava.Vincular(nome, valor);
        grava.Vincular(QStringLiteral("LINHA_ANTERIOR"), linhaAnterior);
        grava.ExecutarUmaLinha();
        // The memory key is the tax code alone, without the line number. A new line leaves no
        // memory rows, since these calls belong to the edit branch.
        const QString &chave = nova.Tributo;
        cadtrib_Memoria(cadtrib_MemoriaLeis, 2, chave, QStringLiteral("LINHA"), QString::number(antes.Linha), QString::number(nova.Linha));
        cadtrib_Memoria(cadtrib_MemoriaLeis, 2, chave, QStringLiteral("REFERENCIA"), antes.Referencia, nova.Referencia);
        cadtrib_Memoria(cadtrib_MemoriaLeis, 2, chave, QStringLiteral("ARTIGO"), antes.Artigo, nova.Artigo);
        cadtrib_Memoria(cadtrib_MemoriaLeis, 2, chave, QStringLiteral("PARAGRAFO"), antes.Paragrafo, nova.Paragrafo);
        cadtrib_Memoria(cadtrib_MemoriaLeis, 2, chave, QStringLiteral("INCISO"), antes.Inciso, nova.Inciso);
        cadtrib_Memoria(cadtrib_MemoriaLeis, 2, chave, QStringLiteral("LEI"), antes.Lei, nova.Lei);
    }
    transacao.Confirmar();
}

// Needs both tax and line, because line numbers repeat from one tax to another. When nothing
// matches, no row is deleted.
void TCadastroTributos::ExcluirLei(const QString &tributo, int linha)
{
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from ZEQ_TRIBUTOS_LEIS where TRIBUTO = :TRIBUTO and LINHA = :LINHA"),
                {{QStringLiteral("TRIBUTO"), tributo}, {QStringLiteral("LINHA"), linha}});
}

// A user with several access rows in the module appears once, thanks to the distinct. "order by 2"
// sorts by the trimmed name, the second column.
QList<QVariantList> TCadastroTributos::UsuariosBloqueio()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select distinct u.CODIGO_USUARIO, trim(u.NOME) as NOME, u.NOME_COMPLETO from UVE_USUARIOS u "
        "join UVE_ACESSOS_USUARIO a on a.CODIGO = u.CODIGO_USUARIO where a.MODULO = :MODULO order by 2"));
    consulta.Vincular(QStringLiteral("MODULO"), cadtrib_ModuloBloqueio);
    consulta.Executar();
    QList<QVariantList> usuarios;
    while (consulta.Proximo())
        usuarios.append({consulta.Valor(0).toInt(), cadtrib_Texto(consulta.Valor(1)), cadtrib_Texto(consulta.Valor(2))});
    return usuarios;
}

// One query serves both sides of the choice: with "exists" it gives the user's blocked taxes, with
// "not exists" the remaining ones. Every tax of the module thus falls into exactly one of the two
// lists. Only these fixed words are put into the text; the values are bound.
QList<QStringList> TCadastroTributos::TributosDoUsuario(int usuario, bool bloqueados)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select t.TRIBUTO, t.DESCRICAO from ZEQ_TRIBUTOS t where t.MODULO = :MODULO and %1 "
                                     "(select 1 from ZEQ_TRIBUTOS_USU_BLOQ b where b.CODIGO_USUARIO = :USUARIO "
                                     "and b.CODIGO_TRIBUTO = t.TRIBUTO) order by t.TRIBUTO")
                          .arg(bloqueados ? QStringLiteral("exists") : QStringLiteral("not exists")));
    consulta.Vincular(QStringLiteral("MODULO"), cadtrib_ModuloBloqueio);
    consulta.Vincular(QStringLiteral("USUARIO"), usuario);
    consulta.Executar();
    QList<QStringList> tributos;
    while (consulta.Proximo())
        tributos.append({cadtrib_Texto(consulta.Valor(0)), cadtrib_Texto(consulta.Valor(1))});
    return tributos;
}

// Blocks or releases several taxes for one user in a single transaction, so a failure midway
// confirms none of the rows. The insert does not look for an existing block, so the taxes to block
// should come from TributosDoUsuario with bloqueados false.
void TCadastroTributos::Bloquear(int usuario, const QStringList &tributos, bool bloquear)
{
    if (tributos.isEmpty())
        throw ERecusa(QStringLiteral("ATENÇÃO"), QStringLiteral("Deve selecionar pelo menos um registro!"));
    TTransacao transacao(AliasPadrao);
    for (const QString &tributo : tributos) {
        const TValoresSQL valores{{QStringLiteral("USUARIO"), usuario}, {QStringLiteral("TRIBUTO"), tributo}};
        if (bloquear) {
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into ZEQ_TRIBUTOS_USU_BLOQ (CODIGO_USUARIO, CODIGO_TRIBUTO) values (:USUARIO, :TRIBUTO)"),
                        valores);
            // The user number is filled in first: it cannot contain a marker such as %2 that the
            // second arg would replace.
            AuditarNoPrograma(QStringLiteral("Bloqueiou o usuário com código: %1 do Tributo: %2").arg(usuario).arg(tributo));
        } else {
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("delete from ZEQ_TRIBUTOS_USU_BLOQ where CODIGO_USUARIO = :USUARIO and CODIGO_TRIBUTO = :TRIBUTO"),
                        valores);
            // Written for each tax in the list, even when the delete matched no row.
            AuditarNoPrograma(QStringLiteral("Desbloqueiou o usuário com código: %1 do Tributo: %2").arg(usuario).arg(tributo));
        }
    }
    transacao.Confirmar();
}
