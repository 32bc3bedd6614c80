// The motion blur's passes. Velocities are in texture units of the frame (red, green), at most
// "_MaxVelocity" pixels long. 0 takes each pixel's from the camera depth and the matrix from this
// frame's clip space to the remembered frame's; 2 keeps the longest of each tile "_MaxVelocity"
// texels wide; 3 the longest of each tile and its eight neighbours; 4 gathers 15
// samples along the neighbourhood's longest velocity ("_NeighbourMaxTex"), jittered by
// "_NoiseTex" times "_Jitter", where it is at least half a pixel (and "_MinVelocity") long;
// 5 gathers along each pixel's own velocity ("_VelTex"); 6 along filter 0's packed vector
// "_BlurDirectionPacked" (y across, x plus z up, w zooming from the centre, all in pixels);
// 1 shows the velocities' sizes times "_DisplayVelocityScale".
Shader "Hidden/ImageEffects/MotionBlur" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp mat4 _ToPrevViewProjCombined;
uniform highp float _MaxVelocity;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp float d = texture2D (_CameraDepthTexture, xlv_TEXCOORD0).r;
  highp vec4 now = vec4 (xlv_TEXCOORD0 * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
  highp vec4 before = _ToPrevViewProjCombined * now;
  highp vec2 moved = (now.xy - before.xy / before.w) * 0.5 / _MainTex_TexelSize.xy;
  highp float len = length (moved);
  if (len > _MaxVelocity)
    moved *= _MaxVelocity / len;
  gl_FragColor = vec4 (moved * _MainTex_TexelSize.xy, 0.0, 1.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp mat4 _ToPrevViewProjCombined;
uniform highp float _MaxVelocity;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp float d = texture (_CameraDepthTexture, xlv_TEXCOORD0).r;
  highp vec4 now = vec4 (xlv_TEXCOORD0 * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
  highp vec4 before = _ToPrevViewProjCombined * now;
  highp vec2 moved = (now.xy - before.xy / before.w) * 0.5 / _MainTex_TexelSize.xy;
  highp float len = length (moved);
  if (len > _MaxVelocity)
    moved *= _MaxVelocity / len;
  _glesFragColor = vec4 (moved * _MainTex_TexelSize.xy, 0.0, 1.0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
uniform highp float _DisplayVelocityScale;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 v = texture2D (_MainTex, xlv_TEXCOORD0).rg / _MainTex_TexelSize.xy;
  gl_FragColor = vec4 (clamp (abs (v) * _DisplayVelocityScale / 8.0, 0.0, 1.0), 0.0, 1.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
uniform highp float _DisplayVelocityScale;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 v = texture (_MainTex, xlv_TEXCOORD0).rg / _MainTex_TexelSize.xy;
  _glesFragColor = vec4 (clamp (abs (v) * _DisplayVelocityScale / 8.0, 0.0, 1.0), 0.0, 1.0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
uniform highp float _MaxVelocity;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 first = floor (xlv_TEXCOORD0 / _MainTex_TexelSize.xy / _MaxVelocity) * _MaxVelocity;
  highp vec2 most = vec2 (0.0);
  for (int j = 0; j < 32; ++j)
  {
    if (float (j) >= _MaxVelocity)
      break;
    for (int i = 0; i < 32; ++i)
    {
      if (float (i) >= _MaxVelocity)
        break;
      highp vec2 v = texture2D (_MainTex, (first + vec2 (float (i), float (j)) + 0.5) * _MainTex_TexelSize.xy).rg;
      if (dot (v, v) > dot (most, most))
        most = v;
    }
  }
  gl_FragColor = vec4 (most, 0.0, 1.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
uniform highp float _MaxVelocity;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 first = floor (xlv_TEXCOORD0 / _MainTex_TexelSize.xy / _MaxVelocity) * _MaxVelocity;
  highp vec2 most = vec2 (0.0);
  for (int j = 0; j < 32; ++j)
  {
    if (float (j) >= _MaxVelocity)
      break;
    for (int i = 0; i < 32; ++i)
    {
      if (float (i) >= _MaxVelocity)
        break;
      highp vec2 v = texture (_MainTex, (first + vec2 (float (i), float (j)) + 0.5) * _MainTex_TexelSize.xy).rg;
      if (dot (v, v) > dot (most, most))
        most = v;
    }
  }
  _glesFragColor = vec4 (most, 0.0, 1.0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 most = vec2 (0.0);
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i)
    {
      highp vec2 v = texture2D (_MainTex, xlv_TEXCOORD0 + vec2 (float (i), float (j)) * _MainTex_TexelSize.xy).rg;
      if (dot (v, v) > dot (most, most))
        most = v;
    }
  gl_FragColor = vec4 (most, 0.0, 1.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 most = vec2 (0.0);
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i)
    {
      highp vec2 v = texture (_MainTex, xlv_TEXCOORD0 + vec2 (float (i), float (j)) * _MainTex_TexelSize.xy).rg;
      if (dot (v, v) > dot (most, most))
        most = v;
    }
  _glesFragColor = vec4 (most, 0.0, 1.0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
uniform sampler2D _NeighbourMaxTex;
uniform sampler2D _NoiseTex;
uniform highp float _Jitter;
uniform highp float _MinVelocity;
uniform highp float _SoftZDistance;
uniform highp sampler2D _CameraDepthTexture;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 c = texture2D (_MainTex, xlv_TEXCOORD0);
  highp vec2 largest = texture2D (_NeighbourMaxTex, xlv_TEXCOORD0).rg;
  if (length (largest / _MainTex_TexelSize.xy) < max (0.5, _MinVelocity))
  {
    gl_FragColor = c;
    return;
  }
  highp vec2 step = largest;
  highp float noise = (texture2D (_NoiseTex, xlv_TEXCOORD0 * 11.0).r - 0.5) * _Jitter;
  highp vec4 sum = vec4 (0.0);
  for (int i = 0; i < 15; ++i)
    sum += texture2D (_MainTex, xlv_TEXCOORD0 + step * ((float (i) + noise) / 14.0 - 0.5));
  gl_FragColor = sum / 15.0;
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
uniform sampler2D _NeighbourMaxTex;
uniform sampler2D _NoiseTex;
uniform highp float _Jitter;
uniform highp float _MinVelocity;
uniform highp float _SoftZDistance;
uniform highp sampler2D _CameraDepthTexture;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 c = texture (_MainTex, xlv_TEXCOORD0);
  highp vec2 largest = texture (_NeighbourMaxTex, xlv_TEXCOORD0).rg;
  if (length (largest / _MainTex_TexelSize.xy) < max (0.5, _MinVelocity))
  {
    _glesFragColor = c;
    return;
  }
  highp vec2 step = largest;
  highp float noise = (texture (_NoiseTex, xlv_TEXCOORD0 * 11.0).r - 0.5) * _Jitter;
  highp vec4 sum = vec4 (0.0);
  for (int i = 0; i < 15; ++i)
    sum += texture (_MainTex, xlv_TEXCOORD0 + step * ((float (i) + noise) / 14.0 - 0.5));
  _glesFragColor = sum / 15.0;
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
uniform sampler2D _VelTex;
uniform sampler2D _NoiseTex;
uniform highp float _Jitter;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 step = texture2D (_VelTex, xlv_TEXCOORD0).rg;
  highp float noise = (texture2D (_NoiseTex, xlv_TEXCOORD0 * 11.0).r - 0.5) * _Jitter;
  highp vec4 sum = vec4 (0.0);
  for (int i = 0; i < 15; ++i)
    sum += texture2D (_MainTex, xlv_TEXCOORD0 + step * ((float (i) + noise) / 14.0 - 0.5));
  gl_FragColor = sum / 15.0;
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
uniform sampler2D _VelTex;
uniform sampler2D _NoiseTex;
uniform highp float _Jitter;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 step = texture (_VelTex, xlv_TEXCOORD0).rg;
  highp float noise = (texture (_NoiseTex, xlv_TEXCOORD0 * 11.0).r - 0.5) * _Jitter;
  highp vec4 sum = vec4 (0.0);
  for (int i = 0; i < 15; ++i)
    sum += texture (_MainTex, xlv_TEXCOORD0 + step * ((float (i) + noise) / 14.0 - 0.5));
  _glesFragColor = sum / 15.0;
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
uniform highp vec4 _BlurDirectionPacked;
uniform sampler2D _NoiseTex;
uniform highp float _Jitter;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 turn = vec2 (_BlurDirectionPacked.y, _BlurDirectionPacked.x + _BlurDirectionPacked.z) * _MainTex_TexelSize.xy;
  highp vec2 zoom = (xlv_TEXCOORD0 - 0.5) * _BlurDirectionPacked.w * _MainTex_TexelSize.xy;
  highp vec2 step = turn + zoom;
  highp float noise = (texture2D (_NoiseTex, xlv_TEXCOORD0 * 11.0).r - 0.5) * _Jitter;
  highp vec4 sum = vec4 (0.0);
  for (int i = 0; i < 15; ++i)
    sum += texture2D (_MainTex, xlv_TEXCOORD0 + step * ((float (i) + noise) / 14.0 - 0.5));
  gl_FragColor = sum / 15.0;
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
uniform highp vec4 _BlurDirectionPacked;
uniform sampler2D _NoiseTex;
uniform highp float _Jitter;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 turn = vec2 (_BlurDirectionPacked.y, _BlurDirectionPacked.x + _BlurDirectionPacked.z) * _MainTex_TexelSize.xy;
  highp vec2 zoom = (xlv_TEXCOORD0 - 0.5) * _BlurDirectionPacked.w * _MainTex_TexelSize.xy;
  highp vec2 step = turn + zoom;
  highp float noise = (texture (_NoiseTex, xlv_TEXCOORD0 * 11.0).r - 0.5) * _Jitter;
  highp vec4 sum = vec4 (0.0);
  for (int i = 0; i < 15; ++i)
    sum += texture (_MainTex, xlv_TEXCOORD0 + step * ((float (i) + noise) / 14.0 - 0.5));
  _glesFragColor = sum / 15.0;
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
	}
	Fallback Off
}
