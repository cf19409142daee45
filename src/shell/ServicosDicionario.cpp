/*
 * Holds the state behind the filter dialog and keeps the memory tables that record changed field
 * values. The filter builder collects fields, value tables and lookups, passes itself to the
 * registered dialog in Executar and takes the result from the lines left in it. TF_Mem hands a
 * memory table to the registered viewer, or writes to one: AddMemoria creates the table if needed
 * and compares old and new values field by field. Dialog and viewer come from factories, and with
 * none registered that step is skipped.
 */
#include "ServicosDicionario.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroPadrao.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"

#include <algorithm>

namespace {

// The key column follows the size: 8 gives CHAR(8), while 0 or less gives INTEGER. The table name
// goes through NomeSQL because an identifier cannot be bound as a query parameter.
void sdic_CriarTabelaMemoria(const QString &tabela, int tamanhoChave)
{
    const QString chave = tamanhoChave > 0 ? QStringLiteral("CHAR(%1)").arg(tamanhoChave) : QStringLiteral("INTEGER");
    TConsulta consulta(AliasPadrao);
    consulta.ExecutarDireto(QStringLiteral("CREATE TABLE %1(\n"
                                           "  CAMPO_CHAVE          %2 NOT NULL,\n"
                                           "  CAMPO                CHAR(31) NOT NULL,\n"
                                           "  DATA                 TIMESTAMP NOT NULL,\n"
                                           "  USUARIO              INTEGER NOT NULL,\n"
                                           "  CONTEUDO_MODIFICADO  CHAR(255),\n"
                                           "  VALOR_ATUAL          CHAR(255))")
                                .arg(NomeSQL(tabela), chave));
}

} // namespace

void TConstrutorDeFiltro::AddCampos(const QString &ANomeCampo, const QString &ANomeApres, QChar ATipo,
                                    int ATamanho, int ADecimal, const QString &ATabela,
                                    const QString &ACharCase, const QString &TabelaDic,
                                    const QString &Compet)
{
    // Fields added without an order of their own all share the filter order 1999.
    AddCamposDic(ANomeCampo, ANomeApres, ATipo, ATamanho, ADecimal, 1999, ATabela, ACharCase, TabelaDic, Compet);
}

void TConstrutorDeFiltro::AddCamposDic(const QString &ANomeCampo, const QString &ANomeApres, QChar ATipo,
                                       int ATamanho, int ADecimal, int AOrdemFiltro, const QString &ATabela,
                                       const QString &ACharCase, const QString &TabelaDic,
                                       const QString &Compet)
{
    TCampoFiltro campo;
    // Numbers start at 1, which leaves 0 free as GetCampo's "not found"; they start again after
    // LimpaCampos.
    campo.Numero = FCampos.size() + 1;
    campo.NomeCampo = ANomeCampo;
    campo.DescricaoCampo = ANomeApres;
    campo.Tipo = ATipo;
    campo.Tamanho = ATamanho;
    campo.Decimais = ADecimal;
    campo.OrdemFiltro = AOrdemFiltro;
    // Windows that offer no value table pass an empty name.
    campo.TabelaExterna = ATabela.trimmed().isEmpty() ? QStringLiteral("nil") : ATabela;
    campo.CharCase = ACharCase.toUpper();
    campo.TabelaSubDic = TabelaDic;
    campo.Competencia = Compet;
    FCampos.append(campo);
}

void TConstrutorDeFiltro::AddTabela(const QString &ANomeTabela, const QString &AValorApres, QChar ATipoValorReal,
                                    const QString &AValorReal)
{
    // The parts are known only by position: table name, shown value, type of the real value, real
    // value.
    ListaTabelas.append(QStringList{ANomeTabela, AValorApres, QString(ATipoValorReal), AValorReal}.join(u';'));
}

void TConstrutorDeFiltro::AddLookUp(const QString &ANomeLookUp, const QString &ACampoApres,
                                    const QString &ACampoRetorno, QChar ATipoValorReal,
                                    TConjuntoDados *ADataSource)
{
    // The data set cannot be part of the joined text, so it travels beside it in the same entry.
    ListaLookUp.append(
        {QStringList{ANomeLookUp, ACampoApres, ACampoRetorno, QString(ATipoValorReal)}.join(u';'), ADataSource});
}

void TConstrutorDeFiltro::LimpaCampos()
{
    // Clears only the definitions; the texts of the last filter stay until LimpaFiltro.
    ListaTabelas.clear();
    ListaLookUp.clear();
    FCampos.clear();
}

void TConstrutorDeFiltro::LimpaFiltro()
{
    // The saved copies go too, so no earlier filter is left to return to.
    Old_LinhaRetornoStr.clear();
    Old_LinhaRetornoSQL.clear();
    Old_LinhaApres.clear();
    Old_Resultado.clear();
    LinhaRetornoStr.clear();
    LinhaRetornoSQL.clear();
    LinhaApres.clear();
    XMLFiltro.clear();
    Resultado.clear();
}

void TConstrutorDeFiltro::SetExibeLimite(bool exibe)
{
    // The request counts only for a user with SysAdmin set at the time of this call; a later
    // change of SysAdmin does not alter the stored flag.
    FExibeLimite = exibe && Info.SysAdmin;
}

TCampoFiltro TConstrutorDeFiltro::GetCampo(int AIdCampo) const
{
    for (const TCampoFiltro &campo : FCampos) {
        if (campo.Numero == AIdCampo)
            return campo;
    }
    // Callers get a copy in both cases and recognise an unknown number by Numero 0; the sizes of
    // -1 cannot be mistaken for a field's real ones.
    TCampoFiltro nenhum;
    nenhum.Numero = 0;
    nenhum.Tamanho = -1;
    nenhum.Decimais = -1;
    nenhum.OrdemFiltro = 0;
    return nenhum;
}

bool TConstrutorDeFiltro::Executar()
{
    // Saved before the dialog runs, since it works on this same object and may overwrite the
    // current lines.
    Old_LinhaRetornoStr = LinhaRetornoStr;
    Old_LinhaRetornoSQL = LinhaRetornoSQL;
    Old_LinhaApres = LinhaApres;
    Old_Resultado = Resultado;
    Old_UltimaExp = UltimaExp;
    // Reset so that a 1 left by an earlier run is not taken for a confirmation when the dialog
    // sets nothing or none is registered.
    AcaoBotao = 0;
    if (TFabrica<IDialogoFiltro>::Registrada())
        TFabrica<IDialogoFiltro>::Criar()->Executar(*this);
    // The dialog resets a negative limit; a scripted one may not.
    Limite = std::max(0, Limite);
    // Set whatever button was used, so callers must look at the return value to know whether the
    // filter was confirmed.
    Resultado = FMode == moSQL ? LinhaRetornoSQL : LinhaRetornoStr;
    return AcaoBotao == 1;
}

QString TConstrutorDeFiltro::NomeTelaDaClasse(const QString &classe)
{
    // Only one leading "T" is dropped: "TTela" gives "Tela", and a name without it is returned
    // unchanged.
    return classe.startsWith(u'T') ? classe.mid(1) : classe;
}

void TF_Mem::Executa(const QString &Tabela, const QString &NomeCampoChave, const QVariant &CampoChave,
                     int Tamanho_CampoChave, const QString &ChaveAcess, const QString &NomeTela,
                     const QString &Referencial, const QString &InscOrig)
{
    // Comes before the viewer test, so a missing table is reported even when no viewer is
    // registered. The empty name is tested first and needs no catalogue lookup.
    if (Tabela.isEmpty() || !ExisteTabela(AliasPadrao, Tabela)) {
        throw ERecusa(QString(), QStringLiteral("Tabela de Memória não encontrada !"));
    }
    if (!TFabrica<IVisualizadorMemoria>::Registrada())
        return;
    // Filled by position, so this order must match the order of the fields in TPedidoMemoria.
    const TPedidoMemoria pedido{Tabela, NomeCampoChave, CampoChave, Tamanho_CampoChave,
                                ChaveAcess, NomeTela, Referencial, InscOrig};
    TFabrica<IVisualizadorMemoria>::Criar()->Executar(pedido);
}

// ---- Writing the memory

void TF_Mem::AddMemoria(const TConjuntoDados *aDataSet, const QVariantList *aOldDataSet, int Tamanho_CampoChave,
                        const QString &aValorNovo, const QString &aValorAntigo, const QString &aNmCampo,
                        const QVariant &aIdCampoChave, const QString &aTabelaM)
{
    // Must come before the first write, as the table is created on first use.
    GarantirTabelaMemoria(aTabelaM, Tamanho_CampoChave);
    // Taken once, so all rows written by this call carry the same moment and can be recognised as
    // one change.
    const QDateTime momento = ServerNow();
    // Without both the data set and its old values there is nothing to compare: the texts passed
    // in are written as one row, even when they are equal.
    if (!aDataSet || !aOldDataSet) {
        GravarLinhaMemoria(aTabelaM, aIdCampoChave, aNmCampo, momento, aValorAntigo, aValorNovo);
        return;
    }
    const QList<TCampo> &campos = aDataSet->Campos();
    // Old values are matched by position, so the list must follow the data set's field order;
    // fields beyond its end are not compared.
    for (int i = 0; i < campos.size() && i < aOldDataSet->size(); ++i) {
        const QVariant atual = aDataSet->Valor(i);
        const QVariant anterior = aOldDataSet->at(i);
        // Two nulls are equal and a null against a value is a change; the values themselves are
        // compared only when neither is null.
        const bool iguais = ValorNulo(atual) || ValorNulo(anterior) ? ValorNulo(atual) == ValorNulo(anterior)
                                                                    : atual == anterior;
        if (!iguais)
            // Field names as the dictionary keeps them, whatever case the
            // server gave the result's columns.
            GravarLinhaMemoria(aTabelaM, aIdCampoChave, campos.at(i).Nome.toUpper(), momento, TextoMemoria(anterior),
                               TextoMemoria(atual));
    }
}

void TF_Mem::GarantirTabelaMemoria(const QString &aTabelaM, int Tamanho_CampoChave)
{
    // The key size matters only at creation; an existing table keeps the key type it has.
    if (!ExisteTabela(AliasPadrao, aTabelaM))
        sdic_CriarTabelaMemoria(aTabelaM, Tamanho_CampoChave);
}

void TF_Mem::AdicionarMemoria(const QString &ATabelaMemoria, const QVariant &AReferencial, const QString &AAcao,
                              const QString &AValorAtual, const QString &AConteudoAnterior, const QString &ACampo,
                              const QDateTime &AMomento)
{
    // Blanks at the ends are no change, so "ABC  " against "ABC" writes nothing; CHAR columns may
    // pad their values this way.
    if (AValorAtual.trimmed() == AConteudoAnterior.trimmed())
        return;
    // The previous content goes before the current one here, the reverse of this method's own
    // parameters. Unlike AddMemoria, this path does not call GarantirTabelaMemoria itself.
    GravarLinhaMemoria(ATabelaMemoria, AReferencial, ACampo, AMomento.isNull() ? ServerNow() : AMomento,
                       AConteudoAnterior, AValorAtual, AAcao);
}
