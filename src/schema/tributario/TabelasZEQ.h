#pragma once

// The common tax module's upgrade steps that create or reshape tables,
// indexes, views and triggers (the rest live in AtualizaZEQ.cpp). Each
// function is the body of one step: its statements run in committed
// transactions on AliasPadrao, every creating statement guarded by an
// existence test, so a step cut short can run again.
namespace TabelasZEQ {

void SociosHistorico();              // 9.3
void TriggerSociosHistorico();       // 9.4
void RenumerarCorrecoes();           // 9.6
void CriarClassificacaoReceita();    // 9.8
void AjustarClassificacaoReceita();  // 9.9
void ClassificacoesPadrao();         // 9.10
void ChaveClassificacaoSemAno();     // 9.13
void ViewPessoaSancao();             // 9.33
void IndicesDocumentosEmissao();     // 9.34
void IndicesBaixaPessoa();           // 9.37
void IndicesParcelas();              // 9.40
void IsencoesImunidades();           // 9.42

// The revenue classification table has the columns ZEQ_DEFINE_CLASSIFICACAO
// writes: MAIOR_ANO, and CP_ANO gone or no longer required.
bool ClassificacaoPronta();

} // namespace TabelasZEQ
