// The first level's echo panel: its texture, unlit, scrolled by the first layer's texture offsets
// (the echo objects' "_EchoOffsets", which its tween drives) and tinted by "_EchoTint".
Shader "Game/EchoPanel" {
	Properties {
		_MainTex ("Pattern (RGB)", 2D) = "white" {}
		_EchoOffsets ("Texture Offsets", Vector) = (0, 0, 0, 0)
		_EchoTint ("Tint", Vector) = (1, 1, 1, 1)
	}
	SubShader {
		Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
		Pass {
			Name "BASE"
			Cull Off
			Lighting Off
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					Vector 0 [_EchoOffsets]
					Vector 1 [_EchoTint]
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _EchoOffsets;
varying mediump vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy + _EchoOffsets.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _EchoTint;
varying mediump vec2 xlv_TEXCOORD0;
void main ()
{
  gl_FragColor = texture2D (_MainTex, xlv_TEXCOORD0) * _EchoTint;
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					Vector 0 [_EchoOffsets]
					Vector 1 [_EchoTint]
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _EchoOffsets;
out mediump vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy + _EchoOffsets.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _EchoTint;
in mediump vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = texture (_MainTex, xlv_TEXCOORD0) * _EchoTint;
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } SetTexture 0 [_MainTex] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { } SetTexture 0 [_MainTex] 2D "!!GLES3" }
			}
		}
	}
}
